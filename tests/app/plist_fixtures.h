/*
 * Wraps a caller's keys and values in the XML header and one top-level dict, and passes such XML
 * through libplist's node tree to get the binary bytes.
 */
#pragma once

// Bundle property lists for the tests, in Apple's XML form and converted to the binary form.

#include <QByteArray>

#include <plist/plist.h>

#include <cstdint>

namespace tavrin::test {

inline QByteArray xml_plist(const QByteArray& dictionary_body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" +
         dictionary_body + "</dict>\n</plist>\n";
}

inline QByteArray binary_form(const QByteArray& xml) {
  plist_t plist = nullptr;
  plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &plist);
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(plist, &bytes, &length);
  // The array takes its own copy of the bytes, so libplist's buffer and its tree can both be freed
  // before returning.
  QByteArray binary(bytes, static_cast<qsizetype>(length));
#ifdef TAVRIN_HAVE_PLIST_MEM_FREE
  plist_mem_free(bytes);
#else
  plist_to_bin_free(bytes);
#endif
  plist_free(plist);
  return binary;
}

}  // namespace tavrin::test
