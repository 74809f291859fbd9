#pragma once
// The process-wide search flag, for the library's own use. The exported lock and unlock
// forward here: with names that common, a host's own lock() could otherwise be bound in their
// place.

bool take_search_flag();
void release_search_flag();
