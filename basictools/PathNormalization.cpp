#include "basictools/PathNormalization.h"

#include <deque>
#include <string>
#include <vector>

namespace Velbrin {

std::filesystem::path NormalizePath(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    if (path == fs::path("."))
        return path;
    const fs::path root = path.root_path();
    const fs::path relative = path.relative_path();

    std::deque<std::string> kept;
    int pending = 0;
    std::vector<std::string> elements;
    for (const auto& element : relative)
        elements.push_back(element.string());
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (*it == ".")
            continue;
        if (*it == "..") {
            ++pending;
            continue;
        }
        if (pending > 0) {
            --pending;
            continue;
        }
        kept.push_front(*it);
    }
    if (root.empty()) {
        for (; pending > 0; --pending)
            kept.push_front("..");
    }
    std::string joined = root.string();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            joined += '/';
        joined += kept[i];
    }
    return fs::path(joined);
}

std::filesystem::path WeaklyCanonicalPath(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    fs::path head = path;
    fs::path tail;
    while (!head.empty() && !fs::exists(head)) {
        const fs::path parent = head.parent_path();
        tail = tail.empty() ? head.filename() : head.filename() / tail;
        if (parent == head)
            break;
        head = parent;
    }
    tail = NormalizePath(tail);
    if (!head.empty() && fs::exists(head))
        return tail.empty() ? fs::canonical(head) : fs::canonical(head) / tail;
    if (tail.has_root_name() && tail.has_root_directory())
        return tail;
    if (!tail.empty())
        return fs::canonical(fs::current_path()) / tail;
    return {};
}

} // namespace Velbrin
