#pragma once
// Helpers shared by the zip tests: fixed time stamps, archives as byte
// strings, little-endian patching and the expected text of a thrown error.
#include "basictools/CException.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ZipTest {

// 2023-06-15 13:45:58: DOS time 0x6DBD, DOS date 0x56CF.
inline std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2023 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 13;
    t.tm_min = 45;
    t.tm_sec = 58;
    return t;
}

inline Velbrin::zip::ZipFile Build(const std::vector<std::pair<std::string, std::string>>& files)
{
    Velbrin::zip::ZipFile zip;
    for (const auto& [name, content] : files) {
        std::istringstream in(content);
        EXPECT_TRUE(zip.AddFile(name, in, FixedTime())) << name;
    }
    return zip;
}

inline std::string Bytes(const Velbrin::zip::ZipFile& zip)
{
    std::ostringstream out;
    out << zip;
    return out.str();
}

inline Velbrin::zip::ZipFile ReadBytes(const std::string& bytes)
{
    Velbrin::zip::ZipFile zip;
    std::istringstream in(bytes);
    zip.Read(in);
    return zip;
}

inline std::string LoadData(const std::string& name)
{
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void Set16(std::string& bytes, size_t pos, uint16_t value)
{
    bytes[pos] = static_cast<char>(value & 0xFF);
    bytes[pos + 1] = static_cast<char>(value >> 8);
}

inline void Set32(std::string& bytes, size_t pos, uint32_t value)
{
    Set16(bytes, pos, static_cast<uint16_t>(value & 0xFFFF));
    Set16(bytes, pos + 2, static_cast<uint16_t>(value >> 16));
}

inline uint16_t Get16(const std::string& bytes, size_t pos)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[pos]) |
                                 (static_cast<unsigned char>(bytes[pos + 1]) << 8));
}

inline uint32_t Get32(const std::string& bytes, size_t pos)
{
    return Get16(bytes, pos) | (static_cast<uint32_t>(Get16(bytes, pos + 2)) << 16);
}

// The message of the CException that reading the bytes throws, without the
// "(file:line)" that CException appends; empty when nothing is thrown.
inline std::string ReadError(const std::string& bytes, Velbrin::zip::ZipFile* zip = nullptr)
{
    Velbrin::zip::ZipFile local;
    Velbrin::zip::ZipFile& target = zip ? *zip : local;
    std::istringstream in(bytes);
    try {
        target.Read(in);
    } catch (const Velbrin::CException& e) {
        std::string text = e.what();
        const size_t open = text.rfind('(');
        return open == std::string::npos ? text : text.substr(0, open);
    }
    return {};
}

} // namespace ZipTest
