#include "basictools/CException.h"

namespace Velbrin {

CException::CException(std::string message, const char* file, int line)
    : mText(std::move(message))
{
    mText += '(';
    mText += file ? file : "";
    mText += ':';
    mText += std::to_string(line);
    mText += ')';
}

} // namespace Velbrin
