// Keeps the library a real target until its code lands beside this file.
