// Small header-only helper for the media generators: builds an Apple XML property list with
// pugixml (which takes care of escaping) and saves it. Keys keep insertion order so the output
// is deterministic and easy to diff.
#pragma once

#include <pugixml.hpp>  // pugi::xml_document, pugi::xml_node

#include <cstdio>  // std::snprintf
#include <string>  // std::string

namespace mediakit {

/// A `dict` element being filled. Cheap to copy (it wraps a node of a document it does not own).
class PlistDict {
public:
    explicit PlistDict(pugi::xml_node node) : node_(node) {}

    void addString(const std::string& key, const std::string& value) {
        addKey(key);
        node_.append_child("string").text().set(value.c_str());
    }
    void addInteger(const std::string& key, long long value) {
        addKey(key);
        node_.append_child("integer").text().set(std::to_string(value).c_str());
    }
    /// Reals are written with up to 6 significant digits ("0.35", "-1", "600").
    void addReal(const std::string& key, double value) {
        addKey(key);
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", value);
        node_.append_child("real").text().set(text);
    }
    void addBool(const std::string& key, bool value) {
        addKey(key);
        node_.append_child(value ? "true" : "false");
    }
    PlistDict addDict(const std::string& key) {
        addKey(key);
        return PlistDict(node_.append_child("dict"));
    }

private:
    void addKey(const std::string& key) { node_.append_child("key").text().set(key.c_str()); }
    pugi::xml_node node_;
};

/// A whole property-list document whose root is a dictionary.
class PlistDocument {
public:
    PlistDocument() {
        pugi::xml_node decl = doc_.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        doc_.append_child(pugi::node_doctype)
            .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
        pugi::xml_node plist = doc_.append_child("plist");
        plist.append_attribute("version") = "1.0";
        root_ = plist.append_child("dict");
    }
    PlistDict root() { return PlistDict(root_); }
    bool save(const std::string& path) const { return doc_.save_file(path.c_str(), "\t"); }

private:
    pugi::xml_document doc_;
    pugi::xml_node root_;
};

}  // namespace mediakit
