// The system's error codes on Linux: errno's.
#include "host/base/SystemError.h"

#include <cerrno>

// Wraps errno values as generic-category codes; LastSystemError and LastRuntimeError must run
// before another call can overwrite errno.
std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }

std::error_code LastSystemError() { return ErrnoCode(errno); }

std::error_code LastRuntimeError() { return ErrnoCode(errno); }

std::string SystemText(const std::error_code& error, const std::string&) { return error.message(); }
