#pragma once
// Programs the stand-ins run (openssl, mosquitto_passwd, mosquitto), started without a shell so
// that no argument is ever read as shell text.

#include <sys/types.h>

#include <string>
#include <vector>

// Runs the program to its end with output appended to logFile; true when it exited with 0.
bool runProgram(std::vector<std::string> const& arguments, std::string const& logFile);

// Starts the program in the background with output to logFile; its id, or -1.
pid_t startProgram(std::vector<std::string> const& arguments, std::string const& logFile);
void stopProgram(pid_t& pid);
bool stillRunning(pid_t pid);
