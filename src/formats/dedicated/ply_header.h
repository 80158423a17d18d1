#pragma once
// The header of a PLY file, as this program reads it before the library does: the data's form and
// every element with its properties in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltra {

enum class PlyForm { Ascii, LittleEndian, BigEndian };
enum class PlyType { Int8, Uint8, Int16, Uint16, Int32, Uint32, Float32, Float64 };

struct PlyProperty {
  std::string name;
  PlyType type = PlyType::Float32;  // a list's items
  bool list = false;
  PlyType countType = PlyType::Uint8;
};

struct PlyElement {
  std::string name;
  std::uint64_t count = 0;
  std::vector<PlyProperty> properties;
};

struct PlyHeader {
  PlyForm form = PlyForm::Ascii;
  std::vector<PlyElement> elements;
  std::size_t dataStart = 0;  // the byte after the line "end_header"
};

// The header at the start of `bytes`, or nullopt with `error` set when there is none to read.
std::optional<PlyHeader> ParsePlyHeader(std::string_view bytes, std::string& error);
// The size of one value of the type in the binary forms.
std::size_t PlyTypeBytes(PlyType type);
// True when the header has an element "tristrips": the form the library reads as one triangle.
bool HasTriangleStrips(const PlyHeader& header);

}  // namespace veltra
