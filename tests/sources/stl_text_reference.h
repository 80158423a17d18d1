#pragma once
// The text STL reading done the plain way, step by step with the program's line reader and
// field functions: open, check the first line, count the word in the lower-cased bytes,
// then read 1 + 7F lines. The fast reader must give exactly the same model.
#include <string>

#include "model/model_build.h"
#include "model/model_store.h"
#include "sources_test_support.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/number_value.h"
#include "text/text_reader.h"

namespace veltra::test {

inline void ReadStlTextPlainly(ModelStore& store, const std::string& path) {
  std::string first;
  {
    TextReader reader(path);
    if (!reader.IsOpen()) return;
    first = ReadTextLine(reader);
  }
  if (ToLowerAscii(TrimBlanks(first)).substr(0, 5) != "solid") return;
  const std::string lower = ToLowerAscii(ReadBytes(path));
  std::int64_t facets = 0;
  for (std::size_t at = lower.find("endfacet"); at != std::string::npos;
       at = lower.find("endfacet", at + 8))
    ++facets;
  BeginModel(store, 3 * facets, facets);
  TextReader reader(path);
  ReadTextLine(reader);
  std::size_t k = 1;
  for (std::int64_t i = 1; i <= facets; ++i) {
    ReadTextLine(reader);
    ReadTextLine(reader);
    std::int32_t* corners[] = {&store.Triangles[i].vertex1, &store.Triangles[i].vertex2,
                               &store.Triangles[i].vertex3};
    for (std::int32_t* corner : corners) {
      const std::string line = CollapseBlanks(TrimBlanks(ReadTextLine(reader)));
      store.Points[k].x = static_cast<float>(NumberValue(FieldOf(line, 2)));
      store.Points[k].y = static_cast<float>(NumberValue(FieldOf(line, 3)));
      store.Points[k].z = static_cast<float>(NumberValue(FieldOf(line, 4)));
      *corner = static_cast<std::int32_t>(k++);
    }
    ReadTextLine(reader);
    ReadTextLine(reader);
  }
  FinishModel(store);
}

}  // namespace veltra::test
