// One run of PRESSA: compress `source` into `destination` (the header, then the engine's body) or
// expand it back, with the engine's method 3 and an optional password.
#pragma once

namespace pressa {

// Run results. Only whether the result is 0 matters to the program: any other result after the
// destination was created deletes the destination.
enum RunResult : int {
  RUN_OK = 0,
  RUN_FILE_ERROR = -1,  // source not readable (or a read failed), header not accepted, destination
                        // not creatable or the same file as the source, header not written in full
  RUN_NO_MEMORY = -2,   // the engine's blocks or the input/output buffer could not be had
  // 1 to 4: the engine's result codes; above that (or 1 to 4 as well): a count of short writes.
};

// `source` and `destination` are DOS paths; `password` may be empty. The source is never changed
// or deleted: a destination that names the source file is refused before anything is created.
int runPressa(const char* source, const char* destination, const char* password, bool expand);

}  // namespace pressa
