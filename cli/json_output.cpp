/*
 * Writes the command line's results as compact JSON, straight to a stream. Each write function
 * makes a JsonText, opens the outer object, appends its rows, members or files through a helper,
 * and closes with the warnings. JsonText gathers text in a buffer and places the commas; after
 * each row the writer calls end_piece, which empties the buffer once it is large enough. finish
 * must come last, as it sends what the buffer still holds. No line feed is added, so the caller
 * ends the line.
 */
#include "cli/json_output.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/utf8.h"

namespace tavrin::cli {
namespace {

// Written out in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

// JSON as nlohmann's compact dump writes it (no blanks, keys in the order given, text as UTF-8
// with only the quote, the backslash and the control characters escaped), written to the stream
// in pieces as it is made: the caller says where a piece may end, and a run of text longer than
// a piece goes out as it stands, so that a document never stands whole in memory.
class JsonText {
 public:
  // The extra 1024 bytes leave room for the row that carries the buffer past the piece size, so
  // that a short one causes no new allocation.
  explicit JsonText(std::ostream& out) : out_(out) { text_.reserve(kPieceBytes + 1024); }

  // Writes out what is made when it has grown to a piece.
  void end_piece() {
    // Looks at the size only when asked, so the buffer can grow beyond a piece between two calls.
    if (text_.size() >= kPieceBytes) {
      write_out();
    }
  }
  // There is no destructor that does this: without the call, the tail of the document stays in the
  // buffer and is lost.
  void finish() { write_out(); }

  JsonText& begin_object() { return open('{'); }
  JsonText& end_object() { return close('}'); }
  JsonText& begin_array() { return open('['); }
  JsonText& end_array() { return close(']'); }

  // Must be followed by exactly one value, object or array. Nothing checks that, nor that brackets
  // match.
  JsonText& key(std::string_view name) {
    separate();
    append_string(name);
    text_ += ':';
    after_key_ = true;
    return *this;
  }

  JsonText& value(std::string_view text) {
    separate();
    append_string(text);
    return *this;
  }
  // Without this overload a string literal would go to value(bool) and come out as true, since a
  // pointer converts to bool by a standard conversion, which C++ prefers to building a
  // string_view.
  JsonText& value(const char* text) { return value(std::string_view(text)); }
  JsonText& value(bool flag) {
    separate();
    text_ += flag ? "true" : "false";
    return *this;
  }
  // With bool, std::size_t and int as overloads, these types match exactly. Another integer type,
  // such as long long, would be ambiguous and not compile, so cast it first.
  JsonText& value(std::size_t number) {
    separate();
    text_ += std::to_string(number);
    return *this;
  }
  JsonText& value(int number) {
    separate();
    text_ += std::to_string(number);
    return *this;
  }
  // An empty list gives []. The comma before the array, if one is due, comes from begin_array, and
  // those inside from value.
  JsonText& value(const std::vector<std::string>& texts) {
    begin_array();
    for (const std::string& text : texts) {
      value(text);
    }
    return end_array();
  }
  JsonText& value(const std::vector<std::string_view>& texts) {
    begin_array();
    for (const std::string_view text : texts) {
      value(text);
    }
    return end_array();
  }

 private:
  JsonText& open(char bracket) {
    separate();
    text_ += bracket;
    first_ = true;
    return *this;
  }
  // The closed object or array was itself an element of what surrounds it, so first_ becomes false
  // and the next sibling gets a comma. That is why one flag is enough and no stack of levels is
  // kept.
  JsonText& close(char bracket) {
    text_ += bracket;
    first_ = false;
    return *this;
  }

  // The comma before every member or element but the first; none between a key and its value.
  void separate() {
    // In {"a":[1,2],"b":3} the array follows a key and takes no comma; its bracket sets first_, so
    // 1 has none and 2 has one; closing clears first_, so "b" gets its comma.
    if (after_key_) {
      after_key_ = false;
    } else if (!first_) {
      text_ += ',';
    }
    first_ = false;
  }

  // The text is taken to be valid UTF-8 and its bytes from 0x80 up pass through as they are. Paths
  // go through path_text first for that reason.
  void append_string(std::string_view text) {
    text_ += '"';
    // Runs of characters that need no escape go in whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // For a"b the run "a" is appended, then the escaped quote, and the next run starts at b. The
      // run left at the end is appended after the loop.
      if (needs_escape(text[i])) {
        append_run(text.substr(run, i - run));
        append_escaped(text[i]);
        run = i + 1;
      }
    }
    append_run(text.substr(run));
    text_ += '"';
  }

  void append_run(std::string_view run) {
    if (run.size() < kPieceBytes) {
      text_.append(run);
      return;
    }
    // The buffer goes out first, since it holds what comes before the run, its opening quote
    // included. A run of 70000 bytes is over the 65536 of a piece and is written directly, without
    // being copied into the buffer.
    write_out();
    out_.write(run.data(), static_cast<std::streamsize>(run.size()));
  }

  void write_out() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

  static bool needs_escape(char c) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there, count as
    // less than 0x20 and be escaped as a control character.
    return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
  }

  void append_escaped(char c) {
    switch (c) {
      case '"':
        text_ += "\\\"";
        return;
      case '\\':
        text_ += "\\\\";
        return;
      case '\b':
        text_ += "\\b";
        return;
      case '\f':
        text_ += "\\f";
        return;
      case '\n':
        text_ += "\\n";
        return;
      case '\r':
        text_ += "\\r";
        return;
      case '\t':
        text_ += "\\t";
        return;
      default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
      constexpr std::string_view hex = "0123456789abcdef";
      text_ += "\\u00";
      text_ += hex[static_cast<unsigned char>(c) >> 4];
      text_ += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      text_ += c;
    }
  }

  std::ostream& out_;
  std::string text_;
  bool first_ = true;
  bool after_key_ = false;
};

// JSON holds text, and a path is bytes: each byte that is not part of valid UTF-8 is given as
// U+FFFD. The text output keeps the bytes.
std::string path_text(const std::string& path) {
  return unicode::with_invalid_utf8_replaced(path);
}

// The members of a scene's facts, after those of its row or heading.
void append_facts(JsonText& json, const SceneFacts& facts) {
  json.key("eighths")
      .value(facts.eighths)
      .key("pages")
      .value(facts.pages)
      .key("page")
      .value(facts.page)
      .key("set")
      .value(facts.set)
      .key("time_of_day")
      .value(facts.time_of_day)
      .key("time_inherited")
      .value(facts.time_inherited)
      .key("cast")
      .value(facts.cast)
      .key("estimated")
      .value(facts.estimated);
}

// The object is opened and closed here, while append_facts adds members to whichever object is
// open. Rows and headings thus share the same keys for their facts, in the same order.
void append_row(JsonText& json, const AnalysisRow& row, const SceneFacts& facts) {
  json.begin_object()
      .key("scene")
      .value(row.scene_number)
      .key("int_ext")
      .value(row.int_ext)
      .key("location")
      .value(row.location)
      .key("parts")
      .value(row.parts)
      .key("omitted")
      .value(row.omitted);
  append_facts(json, facts);
  json.end_object();
}

void append_heading(JsonText& json, const HeadingFacts& heading) {
  json.begin_object()
      .key("scene")
      .value(heading.scene_number)
      .key("int_ext")
      .value(int_ext_of(heading))
      .key("omitted")
      .value(heading.omitted);
  append_facts(json, heading.facts);
  // Comes after the facts, so it is the last member of a heading's object.
  json.key("row").value(heading.row).end_object();
}

// The pages are derived here from the same eighths that the object gives as a number, so the two
// cannot disagree.
void append_totals(JsonText& json, const BreakdownTotals& totals) {
  json.begin_object()
      .key("scenes")
      .value(totals.scenes)
      .key("omitted")
      .value(totals.omitted)
      .key("eighths")
      .value(totals.eighths)
      .key("pages")
      .value(written_eighths(totals.eighths))
      .key("estimated")
      .value(totals.estimated)
      .key("day")
      .value(totals.day)
      .key("night")
      .value(totals.night)
      .key("dawn_or_dusk")
      .value(totals.dawn_or_dusk)
      .key("no_time")
      .value(totals.no_time)
      .end_object();
}

void append_cast_member(JsonText& json, const CastMember& member) {
  json.begin_object()
      .key("name")
      .value(member.name)
      .key("scenes")
      .value(member.scenes)
      .key("eighths")
      .value(member.eighths)
      .key("pages")
      .value(written_eighths(member.eighths))
      .key("estimated")
      .value(member.estimated)
      .end_object();
}

void append_created_file(JsonText& json, const CreatedFile& file) {
  json.begin_object()
      .key("path")
      .value(path_text(file.path.string()))
      .key("part_count")
      .value(file.part_count)
      .key("scene_numbers")
      .value(file.scene_numbers);
  // Without a PDF the key is absent, not empty, so a reader has to test for it.
  if (!file.pdf_path.empty()) {
    json.key("pdf_path").value(path_text(file.pdf_path.string()));
  }
  json.end_object();
}

}  // namespace

void write_analysis_json(std::ostream& out, const ScriptAnalysis& analysis,
                         std::span<const SceneFacts> facts) {
  JsonText json(out);
  json.begin_object()
      .key("has_explicit_numbers")
      .value(analysis.has_explicit_numbers)
      .key("rows")
      .begin_array();
  for (std::size_t i = 0; i < analysis.rows.size(); ++i) {
    // facts must have an entry for every row: the two are matched by index, and a span does not
    // check its bounds.
    append_row(json, analysis.rows[i], facts[i]);
    json.end_piece();
  }
  json.end_array().key("warnings").value(analysis.warnings).end_object();
  json.finish();
}

void write_breakdown_json(std::ostream& out, const std::string& script,
                          std::span<const HeadingFacts> headings,
                          const std::vector<std::string>& warnings) {
  JsonText json(out);
  // The script's name passes through path_text too, as it is typed by the user and need not be
  // valid UTF-8.
  json.begin_object().key("script").value(path_text(script)).key("rows").begin_array();
  for (const HeadingFacts& heading : headings) {
    append_heading(json, heading);
    json.end_piece();
  }
  json.end_array().key("totals");
  // Totals follow the rows and are worked out from the headings themselves, not from what was
  // written.
  append_totals(json, breakdown_totals(headings));
  json.key("warnings").value(warnings).end_object();
  json.finish();
}

void write_cast_json(std::ostream& out, const std::string& script, std::span<const CastMember> cast,
                     const std::vector<std::string>& warnings) {
  JsonText json(out);
  json.begin_object().key("script").value(path_text(script)).key("cast").begin_array();
  for (const CastMember& member : cast) {
    append_cast_member(json, member);
    json.end_piece();
  }
  json.end_array().key("warnings").value(warnings).end_object();
  json.finish();
}

// Both counts are copied from the summary and not derived from created_files, so they need not
// equal what the list adds up to.
void write_export_json(std::ostream& out, const std::string& script, const ExportSummary& summary,
                       const std::vector<std::string>& warnings) {
  JsonText json(out);
  json.begin_object()
      .key("script")
      .value(path_text(script))
      .key("output_folder")
      .value(path_text(summary.output_folder.string()))
      .key("group_count")
      .value(summary.group_count)
      .key("part_count")
      .value(summary.part_count)
      .key("created_files")
      .begin_array();
  for (const CreatedFile& file : summary.created_files) {
    append_created_file(json, file);
    json.end_piece();
  }
  json.end_array().key("warnings").value(warnings).end_object();
  json.finish();
}

}  // namespace tavrin::cli
