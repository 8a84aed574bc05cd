#pragma once
// The system's exception type: one text made of the message and the source
// position of the throw site, "message(file:line)".
#include <exception>
#include <string>

namespace Velbrin {

class CException : public std::exception {
public:
    CException(std::string message, const char* file, int line);
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;

    const char* what() const noexcept override { return mText.c_str(); }

private:
    std::string mText;
};

} // namespace Velbrin

// Throws a CException carrying the current source position.
#define VELBRIN_THROW(message) throw ::Velbrin::CException((message), __FILE__, __LINE__)
