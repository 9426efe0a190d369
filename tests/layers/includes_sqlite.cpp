// Product code that talks to SQLite itself: must not compile.
#include <sqlite3.h>
