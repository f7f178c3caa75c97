/* A library that only pretends to be SQLite: it lacks every function but the
   first one the program resolves. */
int sqlite3_libversion_number(void) { return 3032000; }
