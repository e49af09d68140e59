/*
 * Lowers text through ICU and builds the one string per row that a search is matched against.
 * Search text has to go through the same lowering to match it.
 */
#include "app/scene_search.h"

#include <unicode/ustring.h>

#include <QStringList>

#include "app/engine_text.h"

namespace tavrin {

QString lower_case(const QString& text) {
  const auto* source = reinterpret_cast<const UChar*>(text.utf16());
  const auto source_length = static_cast<int32_t>(text.size());
  QString lowered(text.size(), Qt::Uninitialized);
  for (;;) {
    // Reset on each pass, because ICU does nothing when handed a status that has already failed.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_strToLower(reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
                     source, source_length, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      lowered.resize(length);  // a few letters lower into more than one code unit
      continue;
    }
    // A result that fills the buffer exactly gives only a warning, which passes this test.
    if (U_FAILURE(status)) {
      return text.toLower();
    }
    lowered.truncate(length);
    return lowered;
  }
}

QString searchable_text(const AnalysisRow& row) {
  return QStringList{lower_case(text_of(row.scene_number)), lower_case(text_of(row.int_ext)),
                     lower_case(text_of(row.location)), lower_case(text_of(row.parts))}
      .join(u' ');
}

}  // namespace tavrin
