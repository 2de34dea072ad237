// Apple XML property lists: read into a Value tree, write a tree back.
//
// Text encoding of strings and keys: a string is written as escaped XML text when it is valid
// UTF-8 made only of characters XML 1.0 can carry (tab and line feed allowed; carriage return,
// the other control characters below U+0020, U+FFFE and U+FFFF excluded, because XML readers
// refuse or rewrite them). Any other string is written as
//     <string encoding="base64">...</string>   (or <key encoding="base64">)
// holding the base64 form of its exact bytes. The reader decodes that attribute, so every
// string round-trips byte for byte while ordinary files stay plain, readable plists.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/io/Value.h"  // Value, ValueMap

namespace tw {
namespace Plist {

/// Parses plist XML (root <plist> holding one value, or a bare value element). On failure
/// returns false and describes the problem in `error`. Without `skipped` any bad entry fails
/// the whole parse; with it, a bad entry of a dictionary or array (a number out of range, an
/// unknown element, a key without a value) is left out and described in `skipped`, and the
/// rest is read. Malformed XML always fails. Character references are decoded into the string
/// they stand in, &#0; included: strings keep their full length.
bool parse(const std::string& xml, Value* out, std::string* error,
           std::vector<std::string>* skipped = nullptr);

/// Serialises a value as a complete plist document (XML declaration, DOCTYPE, <plist>).
/// Reals are written in the shortest form that reads back exactly ("nan", "inf", "-inf" for
/// the non-finite ones); integers are 64-bit.
std::string toXml(const Value& root);

/// Reads and parses a plist file (resource name or absolute path) without logging; on failure
/// `error` says why ("cannot find x", "cannot parse /full/x: ...").
bool readFile(const std::string& path, Value* root, std::string* error);

/// Loads a dictionary from a plist file: `path` is a resource name found through FileUtils, or
/// an absolute path. Logs one "PLIST: ..." line. A missing or malformed file, or a root that is
/// not a dictionary, gives an empty dictionary.
ValueMap readDictionary(const std::string& path);
/// The same for a file whose root is an array; empty on any failure.
ValueVector readArray(const std::string& path);

/// Writes a dictionary to `path` (plain write, not atomic; the settings store does its own
/// safe replace). False with one log line on failure.
bool writeDictionary(const ValueMap& dict, const std::string& path);

}  // namespace Plist
}  // namespace tw
