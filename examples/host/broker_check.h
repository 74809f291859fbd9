#pragma once
// What the cloud's broker does with the slicer's password: decrypt it with the key that
// matches the public key the password was made with. The stand-in uses it to show that the
// credentials carry the text they were made from.

#include <string>

// The decrypted text, or empty when the password does not decrypt with the key.
std::string decryptPassword(std::string const& base64Password, std::string const& privateKeyPem);
