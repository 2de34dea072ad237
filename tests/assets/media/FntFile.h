// Minimal reader of BMFont text files for the media tests (metrics and glyph rectangles only),
// plus a greedy word wrap that measures text the way a bitmap-font label lays it out.
#pragma once

#include <fstream>  // std::ifstream
#include <map>      // std::map
#include <string>   // std::string

namespace mediatest {

struct FntChar {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

struct FntFile {
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::string pageFile;
    std::map<int, FntChar> chars;
    bool ok = false;
};

// key=value pairs of one line; quoted values lose their quotes.
inline std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        const std::string key = line.substr(i, eq - i);
        size_t end;
        std::string value;
        if (eq + 1 < line.size() && line[eq + 1] == '"') {
            end = line.find('"', eq + 2);
            value = line.substr(eq + 2, end - eq - 2);
            if (end != std::string::npos) ++end;
        } else {
            end = line.find(' ', eq + 1);
            value = line.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
        }
        out[key] = value;
        i = end;
    }
    return out;
}

inline FntFile readFnt(const std::string& path) {
    FntFile f;
    std::ifstream in(path);
    if (!in) return f;
    std::string line;
    while (std::getline(in, line)) {
        const std::string tag = line.substr(0, line.find(' '));
        auto kv = fields(line);
        auto num = [&](const char* k) { return std::stoi(kv.at(k)); };
        if (tag == "common") {
            f.lineHeight = num("lineHeight");
            f.base = num("base");
            f.scaleW = num("scaleW");
            f.scaleH = num("scaleH");
            f.pages = num("pages");
        } else if (tag == "page") {
            f.pageFile = kv.at("file");
        } else if (tag == "char") {
            f.chars[num("id")] = {num("x"),       num("y"),       num("width"),   num("height"),
                                  num("xoffset"), num("yoffset"), num("xadvance")};
        }
    }
    f.ok = true;
    return f;
}

/// Width in page pixels of one line of Latin-1 text.
inline int lineWidth(const FntFile& f, const std::string& text) {
    int width = 0;
    for (unsigned char c : text) {
        auto it = f.chars.find(c);
        if (it != f.chars.end()) width += it->second.xadvance;
    }
    return width;
}

/// Number of lines `text` takes when wrapped at word boundaries to `maxWidth` page pixels.
inline int wrappedLines(const FntFile& f, const std::string& text, int maxWidth) {
    int lines = 1;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && lineWidth(f, candidate) > maxWidth) {
            ++lines;
            line = word;
        } else {
            line = candidate;
        }
        i = end + 1;
    }
    return lines;
}

}  // namespace mediatest
