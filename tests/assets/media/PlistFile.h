// Reads an XML property list for the media tests: the root dictionary as key -> value node.
#pragma once

#include <pugixml.hpp>  // pugi::xml_document, pugi::xml_node

#include <map>     // std::map
#include <memory>  // std::shared_ptr
#include <string>  // std::string

namespace mediatest {

/// A parsed plist; `entries` point into `doc`, which the struct keeps alive.
struct PlistFile {
    std::shared_ptr<pugi::xml_document> doc;
    std::map<std::string, pugi::xml_node> entries;
    std::string error;  ///< empty when the file parsed and has a root dict
};

/// The key -> value map of a `dict` element.
inline std::map<std::string, pugi::xml_node> dictEntries(pugi::xml_node dict) {
    std::map<std::string, pugi::xml_node> out;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        out[key.text().get()] = key.next_sibling();
    return out;
}

inline PlistFile readPlist(const std::string& path) {
    PlistFile f;
    f.doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result r = f.doc->load_file(path.c_str());
    if (!r) {
        f.error = path + ": " + r.description();
        return f;
    }
    const pugi::xml_node root = f.doc->child("plist").child("dict");
    if (!root) {
        f.error = path + ": no root dict";
        return f;
    }
    f.entries = dictEntries(root);
    return f;
}

}  // namespace mediatest
