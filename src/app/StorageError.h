// The failure that reaches the caller of the protected storage: damaged content or an unwritable file.
#pragma once

#include <stdexcept>
#include <string>

namespace Quillfen {

class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Quillfen
