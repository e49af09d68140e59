#include "engine/sides/pdf/pdf_page_copier.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Concatenate.hh>
#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <locale>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

namespace tavrin {
namespace {

using Rectangle = QPDFObjectHandle::Rectangle;

// The band leaves a quarter of an inch free at either side of the page.
constexpr double kBandInset = 18;  // points
constexpr double kBandGrey = 0.85, kLineGrey = 0.45, kLineWidth = 1;
// Within this the copier's box of a page and the reader's are the same.
constexpr double kBoxTolerance = 0.001;  // points

std::string number(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(6);
  text << std::fixed << value;
  std::string digits = text.str();
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.back() == '.') {
    digits.pop_back();
  }
  return digits == "-0" ? "0" : digits;
}

std::string page_named(std::size_t number) {
  return "page " + std::to_string(number);
}

// ---- The page as shown

// The page as the reader showed it: its box, turned as the page's /Rotate turns it.
struct ShownPage {
  Rectangle box;
  int rotation = 0;  // 0, 90, 180 or 270, clockwise

  explicit ShownPage(const PdfPage& page)
      : box(page.left, page.bottom, page.right, page.top), rotation(page.rotation) {}

  double width() const { return rotation % 180 == 0 ? box.urx - box.llx : box.ury - box.lly; }
  double height() const { return rotation % 180 == 0 ? box.ury - box.lly : box.urx - box.llx; }

  // The matrix from the shown page, in points from its top left corner downwards, to the page's
  // own coordinates.
  std::string matrix() const {
    const auto joined = [](std::initializer_list<double> values) {
      std::string text;
      for (const double value : values) {
        text += number(value) + " ";
      }
      return text + "cm\n";
    };
    switch (rotation) {
      case 90:
        return joined({0, 1, 1, 0, box.llx, box.lly});
      case 180:
        return joined({-1, 0, 0, 1, box.urx, box.lly});
      case 270:
        return joined({0, -1, -1, 0, box.urx, box.ury});
      default:
        return joined({1, 0, 0, -1, box.llx, box.ury});
    }
  }
};

// A box as PDF readers take it: four numbers, not all zero, its corners in either order.
std::optional<Rectangle> box_of(QPDFObjectHandle value) {
  if (!value.isArray() || value.getArrayNItems() != 4) {
    return std::nullopt;
  }
  double corners[4];
  for (int index = 0; index < 4; ++index) {
    if (!value.getArrayItem(index).getValueAsNumber(corners[index])) {
      return std::nullopt;
    }
  }
  if (std::all_of(std::begin(corners), std::end(corners), [](double c) { return c == 0; })) {
    return std::nullopt;
  }
  return Rectangle(std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
                   std::max(corners[0], corners[2]), std::max(corners[1], corners[3]));
}

// A rotation as PDF readers take it: a whole number, in degrees from 0 to 359.
std::optional<int> rotation_of(QPDFObjectHandle value) {
  long long degrees = 0;
  if (!value.getValueAsInt(degrees) || degrees < -(1LL << 31) || degrees >= (1LL << 31)) {
    return std::nullopt;
  }
  return static_cast<int>((degrees % 360 + 360) % 360);
}

// What a page takes from itself or the nearest page tree node above it that has a valid value
// (the page tree passes its resources, boxes and rotation down to its pages).
struct PageAttributes {
  QPDFObjectHandle resources = QPDFObjectHandle::newNull();
  std::optional<Rectangle> media, crop;
  std::optional<int> rotation;
};

PageAttributes attributes_of(QPDFObjectHandle page) {
  PageAttributes attributes;
  std::set<QPDFObjGen> seen;
  for (QPDFObjectHandle node = page; node.isDictionary(); node = node.getKey("/Parent")) {
    if (node.isIndirect() && !seen.insert(node.getObjGen()).second) {
      break;  // a loop in the page tree
    }
    if (attributes.resources.isNull() && node.getKey("/Resources").isDictionary()) {
      attributes.resources = node.getKey("/Resources");
    }
    if (!attributes.media) {
      attributes.media = box_of(node.getKey("/MediaBox"));
    }
    if (!attributes.crop) {
      attributes.crop = box_of(node.getKey("/CropBox"));
    }
    if (!attributes.rotation) {
      attributes.rotation = rotation_of(node.getKey("/Rotate"));
    }
  }
  return attributes;
}

// The media box, or US letter where the page tree gives none.
Rectangle media_box(const PageAttributes& attributes) {
  return attributes.media.value_or(Rectangle(0, 0, 612, 792));
}

// The box in which the page is shown: its crop box, or its media box, clipped to the media box.
Rectangle shown_box(const PageAttributes& attributes) {
  const Rectangle media = media_box(attributes);
  const Rectangle crop = attributes.crop.value_or(media);
  const auto within = [](double value, double low, double high) {
    return std::min(std::max(value, low), high);
  };
  return Rectangle(within(crop.llx, media.llx, media.urx), within(crop.lly, media.lly, media.ury),
                   within(crop.urx, media.llx, media.urx), within(crop.ury, media.lly, media.ury));
}

bool same_box(const Rectangle& a, const PdfPage& b) {
  return std::abs(a.llx - b.left) <= kBoxTolerance && std::abs(a.lly - b.bottom) <= kBoxTolerance &&
         std::abs(a.urx - b.right) <= kBoxTolerance && std::abs(a.ury - b.top) <= kBoxTolerance;
}

// A dictionary that the reader takes as a page: one of /Type /Page, or one of no type and with no
// /Kids.
bool is_page(QPDFObjectHandle object) {
  return object.isDictionary() && (object.isDictionaryOfType("/Page") ||
                                   (!object.hasKey("/Type") && !object.hasKey("/Kids")));
}

// Whether the page's content is a stream or an array of them, as the content of a page on which
// the reader found words must be: qpdf finds none where the reader mended a damaged stream.
bool is_content(QPDFObjectHandle contents) {
  if (contents.isStream()) {
    return true;
  }
  if (!contents.isArray() || contents.getArrayNItems() == 0) {
    return false;
  }
  for (QPDFObjectHandle stream : contents.aitems()) {
    if (!stream.isStream()) {
      return false;
    }
  }
  return true;
}

// ---- The resources that a page uses

// What content uses: the names in it, and among them those of the fonts that it selects ("/F1
// 12 Tf").
struct ContentNames {
  std::set<std::string> names, fonts;
};

// Reads ContentNames from qpdf's tokens of the content.
class NameCollector : public QPDFObjectHandle::TokenFilter {
 public:
  void handleToken(QPDFTokenizer::Token const& token) override {
    const QPDFTokenizer::token_type_e type = token.getType();
    if (type == QPDFTokenizer::tt_space || type == QPDFTokenizer::tt_comment) {
      return;
    }
    if (type == QPDFTokenizer::tt_name) {
      used.names.insert(token.getValue());
    } else if (type == QPDFTokenizer::tt_word && token.getValue() == "Tf" &&
               two_before_.getType() == QPDFTokenizer::tt_name) {
      used.fonts.insert(two_before_.getValue());
    }
    two_before_ = std::exchange(before_, token);
  }

  ContentNames used;

 private:
  QPDFTokenizer::Token before_, two_before_;
};

// Passes at most `bound` bytes on, and notes when there were more.
class ByteBound : public Pipeline {
 public:
  ByteBound(Pipeline* next, std::size_t bound) : Pipeline("decoded content", next), left_(bound) {}

  void write(unsigned char const* data, size_t length) override {
    if (length > left_) {
      exceeded = true;
      throw std::length_error("content too long");
    }
    left_ -= length;
    getNext()->write(data, length);
  }
  void finish() override { getNext()->finish(); }

  bool exceeded = false;

 private:
  std::size_t left_;
};

// The names that the content streams use, one after another, or nothing when one of them could
// not be decoded (a filter that qpdf lacks, damage): then every resource counts as used.
std::optional<ContentNames> names_in(const std::vector<QPDFObjectHandle>& streams,
                                     const std::string& owner) {
  NameCollector collector;
  Pl_QPDFTokenizer tokens("content names", &collector);
  ByteBound bound(&tokens, kMaxContentBytes);
  Pl_Concatenate joined("content streams", &bound);
  bool decoded = true;
  for (QPDFObjectHandle stream : streams) {
    if (!stream.isStream()) {
      continue;
    }
    bool filtered = false, piped = false;
    try {
      piped = stream.pipeStreamData(&joined, &filtered, 0, qpdf_dl_specialized, true);
    } catch (const std::length_error&) {
      // the bound's, unless qpdf has caught it already
    }
    if (bound.exceeded) {
      throw PageCopyError(owner + " holds more than " + std::to_string(kMaxContentBytes >> 20) +
                          " MiB of content");
    }
    decoded = decoded && piped && filtered;
    static const unsigned char separator = '\n';
    joined.write(&separator, 1);
  }
  joined.manualFinish();
  if (!decoded) {
    return std::nullopt;
  }
  return std::move(collector.used);
}

std::vector<QPDFObjectHandle> streams_of(QPDFObjectHandle contents) {
  return contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
}

bool is_form(QPDFObjectHandle object) {
  return object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Form");
}

// The kinds of resources that content names.
const std::initializer_list<const char*> kNamedResources = {
    "/Font", "/XObject", "/ExtGState", "/ColorSpace", "/Pattern", "/Shading", "/Properties"};

// The content that draws with the resources of another: a form or a Type 3 font's glyphs, when
// they hold no resources of their own.
std::vector<QPDFObjectHandle> borrowing_content(QPDFObjectHandle resource) {
  if (is_form(resource) && !resource.getDict().hasKey("/Resources")) {
    return {resource};
  }
  std::vector<QPDFObjectHandle> glyphs;
  if (resource.isDictionary() && resource.getKey("/Subtype").isNameAndEquals("/Type3") &&
      !resource.hasKey("/Resources") && resource.getKey("/CharProcs").isDictionary()) {
    for (auto& glyph : resource.getKey("/CharProcs").ditems()) {
      glyphs.push_back(glyph.second);
    }
  }
  return glyphs;
}

// Prunes resource dictionaries to the entries that their content uses. The forms with resources
// of their own are pruned in the source document itself: what a form uses depends on the form
// alone, wherever it is drawn.
class ResourcePruner {
 public:
  // The page's resources, pruned, and the forms that they keep pruned too.
  QPDFObjectHandle page_resources(QPDFObjectHandle resources, QPDFObjectHandle contents,
                                  std::size_t page) {
    QPDFObjectHandle pruned_resources = pruned(resources, streams_of(contents), page_named(page));
    std::vector<QPDFObjectHandle> forms = forms_with_resources(pruned_resources);
    while (!forms.empty()) {
      QPDFObjectHandle form = forms.back();
      forms.pop_back();
      QPDFObjectHandle dictionary = form.getDict();
      dictionary.replaceKey("/Resources", pruned(dictionary.getKey("/Resources"), {form},
                                                 "a form on " + page_named(page)));
      const std::vector<QPDFObjectHandle> more =
          forms_with_resources(dictionary.getKey("/Resources"));
      forms.insert(forms.end(), more.begin(), more.end());
    }
    return pruned_resources;
  }

 private:
  // The resources with only the named entries that the content, or what it draws, uses. Throws
  // when the content, or what draws with these resources, selects a font that they lack: qpdf
  // finds the resources otherwise than the reader did where the reader found text, and the copy
  // would show none.
  static QPDFObjectHandle pruned(QPDFObjectHandle resources,
                                 const std::vector<QPDFObjectHandle>& content,
                                 const std::string& owner) {
    std::optional<ContentNames> names = names_in(content, owner);
    std::set<QPDFObjGen> borrowers;
    for (bool grew = names.has_value(); grew;) {
      grew = false;
      for (const char* kind : {"/XObject", "/Font"}) {
        QPDFObjectHandle entries = resources.getKey(kind);
        if (!entries.isDictionary()) {
          continue;
        }
        for (auto& entry : entries.ditems()) {
          if (!names || !names->names.count(entry.first) ||
              (entry.second.isIndirect() && !borrowers.insert(entry.second.getObjGen()).second)) {
            continue;
          }
          // A form with resources of its own may take what they lack from these, as poppler
          // draws it: the names that it uses are kept here too.
          std::vector<QPDFObjectHandle> drawn = borrowing_content(entry.second);
          const bool borrows = !drawn.empty();
          if (!borrows && is_form(entry.second)) {
            drawn = {entry.second};
          }
          if (drawn.empty()) {
            continue;
          }
          std::optional<ContentNames> more = names_in(drawn, owner);
          if (more) {
            names->names.insert(more->names.begin(), more->names.end());
          }
          if (borrows && more) {
            names->fonts.insert(more->fonts.begin(), more->fonts.end());
          } else if (borrows) {
            names.reset();
          }
          grew = true;
        }
      }
    }
    if (!names) {
      return resources;
    }
    QPDFObjectHandle fonts =
        resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
    for (const std::string& font : names->fonts) {
      if (!fonts.isDictionary() || !fonts.hasKey(font)) {
        throw PageCopyError(owner +
                            " uses a font that the copier of pages does not find; it may be "
                            "damaged");
      }
    }
    if (!resources.isDictionary()) {
      return resources;
    }
    QPDFObjectHandle kept = resources.shallowCopy();
    for (const char* kind : kNamedResources) {
      QPDFObjectHandle entries = resources.getKey(kind);
      if (!entries.isDictionary()) {
        continue;
      }
      QPDFObjectHandle used = QPDFObjectHandle::newDictionary();
      for (auto& entry : entries.ditems()) {
        if (names->names.count(entry.first)) {
          used.replaceKey(entry.first, entry.second);
        }
      }
      kept.replaceKey(kind, used);
    }
    return kept;
  }

  // The forms among the resources' pictures that hold resources of their own and have not been
  // pruned yet.
  std::vector<QPDFObjectHandle> forms_with_resources(QPDFObjectHandle resources) {
    std::vector<QPDFObjectHandle> forms;
    if (!resources.isDictionary() || !resources.getKey("/XObject").isDictionary()) {
      return forms;
    }
    for (auto& entry : resources.getKey("/XObject").ditems()) {
      QPDFObjectHandle form = entry.second;
      if (is_form(form) && form.getDict().getKey("/Resources").isDictionary() &&
          pruned_forms_.insert(form.getObjGen()).second) {
        forms.push_back(form);
      }
    }
    return forms;
  }

  std::set<QPDFObjGen> pruned_forms_;
};

// ---- Copying

// Throws unless copying the page takes at most kMaxPageObjects objects: dictionaries, arrays and
// streams, each once, without the page tree nodes, which qpdf does not copy.
void check_object_count(QPDFObjectHandle page, std::size_t number) {
  std::vector<QPDFObjectHandle> waiting{page};
  std::set<QPDFObjGen> seen;
  std::size_t count = 0;
  const auto wait_for = [&waiting](QPDFObjectHandle object) {
    if (object.isIndirect() || object.isArray() || object.isDictionary()) {
      waiting.push_back(object);
    }
  };
  while (!waiting.empty()) {
    QPDFObjectHandle object = waiting.back();
    waiting.pop_back();
    if ((object.isIndirect() && !seen.insert(object.getObjGen()).second) ||
        object.isDictionaryOfType("/Pages")) {
      continue;
    }
    if (object.isStream()) {
      object = object.getDict();
    }
    if (object.isArray()) {
      for (QPDFObjectHandle item : object.aitems()) {
        wait_for(item);
      }
    } else if (object.isDictionary()) {
      for (auto& entry : object.ditems()) {
        wait_for(entry.second);
      }
    } else {
      continue;
    }
    if (++count > kMaxPageObjects) {
      throw PageCopyError(page_named(number) + " uses more than " +
                          std::to_string(kMaxPageObjects) + " objects; it may be damaged");
    }
  }
}

// The keys of a page, beside its boxes, rotation and resources, that show it.
const std::initializer_list<const char*> kShowingKeys = {"/Contents", "/Group", "/UserUnit"};

// The source's pages made to copy, each once: a page of its own, outside the page tree, with
// what it inherits from the tree set on it, its box the one shown, and its resources pruned.
class SourcePages {
 public:
  explicit SourcePages(QPDF& source) : source_(source) {}

  QPDFObjectHandle page(const PageToCopy& wanted) {
    const QPDFObjGen id(wanted.page.object, wanted.page.generation);
    const auto made = made_.find(id);
    if (made != made_.end()) {
      return made->second;
    }
    QPDFObjectHandle page = source_.getObject(id);
    if (!is_page(page) || (wanted.page.words > 0 && !is_content(page.getKey("/Contents")))) {
      throw disagreement(wanted.number);
    }
    const PageAttributes attributes = attributes_of(page);
    const Rectangle shown = shown_box(attributes);
    if (!same_box(shown, wanted.page) || attributes.rotation.value_or(0) != wanted.page.rotation) {
      throw disagreement(wanted.number);
    }
    if (wanted.page.rotation % 90 != 0) {
      throw PageCopyError(page_named(wanted.number) + " is turned by " +
                          std::to_string(wanted.page.rotation) +
                          " degrees, which is no quarter turn");
    }
    QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
    copy.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    for (const char* key : kShowingKeys) {
      if (page.hasKey(key)) {
        copy.replaceKey(key, page.getKey(key));
      }
    }
    copy.replaceKey("/MediaBox", QPDFObjectHandle::newArray(media_box(attributes)));
    copy.replaceKey("/CropBox", QPDFObjectHandle::newArray(shown));
    copy.replaceKey("/Rotate", QPDFObjectHandle::newInteger(wanted.page.rotation));
    copy.replaceKey("/Resources", pruner_.page_resources(attributes.resources,
                                                         page.getKey("/Contents"), wanted.number));
    copy = source_.makeIndirectObject(copy);
    check_object_count(copy, wanted.number);
    made_.emplace(id, copy);
    return copy;
  }

 private:
  static PageCopyError disagreement(std::size_t number) {
    return PageCopyError(page_named(number) +
                         " shows differently to the copier of pages than to the reader; it may "
                         "be damaged");
  }

  QPDF& source_;
  ResourcePruner pruner_;
  std::map<QPDFObjGen, QPDFObjectHandle> made_;
};

// ---- Drawing over the page

// A dictionary of the page's resources that belongs to this page alone.
QPDFObjectHandle own_dictionary(QPDFObjectHandle parent, const std::string& key) {
  QPDFObjectHandle dictionary = parent.getKey(key);
  dictionary =
      dictionary.isDictionary() ? dictionary.shallowCopy() : QPDFObjectHandle::newDictionary();
  parent.replaceKey(key, dictionary);
  return dictionary;
}

// Adds the resource under a name of its own among the page's resources of that kind.
std::string add_resource(QPDFPageObjectHelper& page, const std::string& kind,
                         const std::string& prefix, QPDFObjectHandle resource) {
  QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
  if (!resources.isDictionary()) {
    resources = QPDFObjectHandle::newDictionary();
    page.getObjectHandle().replaceKey("/Resources", resources);
  }
  int suffix = 1;
  const std::string name = resources.getUniqueResourceName(prefix, suffix);
  own_dictionary(resources, kind).replaceKey(name, resource);
  return name;
}

// The widths of Helvetica's characters from the blank to the tilde, in thousandths of its size;
// the others are taken as wide as a digit.
constexpr int kHelveticaWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
constexpr double kCapHeight = 0.718;  // of the size

// The code points of UTF-8 text; a byte that begins no character is one of its own.
std::vector<unsigned> code_points(const std::string& text) {
  std::vector<unsigned> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80    ? 1
                               : byte >= 0xF0 ? 4
                               : byte >= 0xE0 ? 3
                               : byte >= 0xC0 ? 2
                                              : 1;
    unsigned point = length == 1 ? byte : byte & (0x3F >> (length - 1));
    std::size_t taken = 1;
    for (; taken < length && i + taken < text.size(); ++taken) {
      const auto next = static_cast<unsigned char>(text[i + taken]);
      if ((next & 0xC0) != 0x80) {
        break;
      }
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(taken == length ? point : byte);
    i += taken;
  }
  return points;
}

// The text in the PDF's standard Latin encoding (WinAnsiEncoding), which the base fonts have.
std::string win_ansi(const std::string& text) {
  static const std::map<unsigned, unsigned char> beyond_latin1 = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
      {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
      {0x017E, 0x9E}, {0x0178, 0x9F}};
  std::string encoded;
  for (const unsigned point : code_points(text)) {
    if ((point >= 0x20 && point < 0x7F) || (point >= 0xA0 && point <= 0xFF)) {
      encoded.push_back(static_cast<char>(point));
    } else if (point == '\t') {
      encoded.push_back(' ');
    } else {
      const auto found = beyond_latin1.find(point);
      encoded.push_back(found == beyond_latin1.end() ? '?' : static_cast<char>(found->second));
    }
  }
  return encoded;
}

// The width of the encoded text at a size of 1.
double text_width(const std::string& encoded) {
  double width = 0;
  for (const char c : encoded) {
    const auto code = static_cast<unsigned char>(c);
    width += (code >= 0x20 && code < 0x7F ? kHelveticaWidths[code - 0x20] : 556) / 1000.0;
  }
  return width;
}

std::string hex_string(const std::string& encoded) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex = "<";
  for (const char c : encoded) {
    const auto code = static_cast<unsigned char>(c);
    hex += digits[code >> 4];
    hex += digits[code & 15];
  }
  return hex + ">";
}

// Text set upright on a baseline in the shown page's coordinates, whose y runs downwards, or
// turned counterclockwise by `degrees` about its start.
std::string text_run(const std::string& font, double size, double x, double y,
                     const std::string& encoded, double degrees = 0) {
  const double turn = degrees * 3.14159265358979323846 / 180;
  const double c = std::cos(turn), s = std::sin(turn);
  return "BT " + font + " " + number(size) + " Tf " + number(c) + " " + number(-s) + " " +
         number(-s) + " " + number(-c) + " " + number(x) + " " + number(y) + " Tm " +
         hex_string(encoded) + " Tj ET\n";
}

constexpr double kHeaderSize = 8, kHeaderGrey = 0.2, kHeaderInset = 18;
constexpr double kMarkSize = 6.5, kMarkLeft = 12, kMarkLineWidth = 0.75;
constexpr double kMarkRed = 0.7;
constexpr double kHighlightRed = 1, kHighlightGreen = 0.93, kHighlightBlue = 0.45;
constexpr double kHighlightPad = 1.5;
constexpr double kStampMostSize = 72, kStampGrey = 0.8, kStampLeastDegrees = 50;
constexpr double kStampFill = 0.85;  // of the diagonal
constexpr double kStampReadSize = 6, kStampReadFoot = 4;

// The graphics state and the font that the drawings over a PDF's pages use, each one object for
// all its pages: a state that multiplies what it paints with what lies beneath, so that black
// text stays black under a band, and Helvetica. The writer leaves them out of a PDF over whose
// pages nothing is drawn.
struct DrawingResources {
  QPDFObjectHandle multiply, font;

  explicit DrawingResources(QPDF& pdf)
      : multiply(pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>"))),
        font(pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"))) {
  }
};

std::string strike_marks(const ShownPage& shown, const std::vector<PageStretch>& struck) {
  const double left = kBandInset, right = shown.width() - kBandInset;
  std::string marks =
      number(kBandGrey) + " g " + number(kLineGrey) + " G " + number(kLineWidth) + " w\n";
  for (const PageStretch& stretch : struck) {
    marks += number(left) + " " + number(stretch.top) + " " + number(right - left) + " " +
             number(stretch.bottom - stretch.top) + " re f\n";
    marks += number(left) + " " + number(stretch.bottom) + " m " + number(right) + " " +
             number(stretch.top) + " l S\n";
  }
  return marks;
}

std::string highlight_marks(const std::vector<PageBox>& highlights) {
  std::string marks = number(kHighlightRed) + " " + number(kHighlightGreen) + " " +
                      number(kHighlightBlue) + " rg\n";
  for (const PageBox& box : highlights) {
    marks += number(box.left - kHighlightPad) + " " + number(box.top - kHighlightPad) + " " +
             number(box.right - box.left + 2 * kHighlightPad) + " " +
             number(box.bottom - box.top + 2 * kHighlightPad) + " re f\n";
  }
  return marks;
}

std::string header_marks(const ShownPage& shown, const PageDrawing& drawn,
                         const std::string& font) {
  const std::string encoded = win_ansi(drawn.header);
  const double room = shown.width() - 2 * kHeaderInset;
  const double size = std::min(kHeaderSize, room / std::max(text_width(encoded), 1e-3));
  const double width = text_width(encoded) * size;
  return number(kHeaderGrey) + " g\n" +
         text_run(font, size, (shown.width() - width) / 2, drawn.header_baseline, encoded);
}

std::string scene_marks(const std::vector<SceneMark>& marks, const std::string& font) {
  std::string drawn = number(kMarkRed) + " 0 0 rg " + number(kMarkRed) + " 0 0 RG " +
                      number(kMarkLineWidth) + " w\n";
  for (const SceneMark& mark : marks) {
    const std::string encoded = win_ansi((mark.start ? "START " : "END ") + mark.scene_number);
    const double width = text_width(encoded) * kMarkSize;
    drawn += number(kMarkLeft) + " " + number(mark.y) + " m " +
             number(kMarkLeft + std::max(width, 30.0)) + " " + number(mark.y) + " l S\n";
    const double baseline = mark.start ? mark.y - kMarkLineWidth - 1
                                       : mark.y + kMarkLineWidth + 1 + kCapHeight * kMarkSize;
    drawn += text_run(font, kMarkSize, kMarkLeft, baseline, encoded);
  }
  return drawn;
}

// The stamp along the diagonal from the page's lower left to its upper right, turned by at least
// kStampLeastDegrees, as large as fits, centred.
std::string stamp_marks(const ShownPage& shown, const std::string& stamp, const std::string& font) {
  const std::string encoded = win_ansi(stamp);
  const double width = shown.width(), height = shown.height();
  const double degrees =
      std::max(std::atan2(height, width) * 180 / 3.14159265358979323846, kStampLeastDegrees);
  const double turn = degrees * 3.14159265358979323846 / 180;
  const double chord = std::min(width / std::cos(turn), height / std::sin(turn));
  const double size =
      std::min(kStampMostSize, kStampFill * chord / std::max(text_width(encoded), 1e-3));
  const double along = text_width(encoded) * size / 2, across = kCapHeight * size / 2;
  // From the centre back along the text's direction and down across it, in y-down coordinates.
  const double x = width / 2 - along * std::cos(turn) + across * std::sin(turn);
  const double y = height / 2 + along * std::sin(turn) + across * std::cos(turn);
  // A reader takes the diagonal's letters in pieces, which it puts among the page's own lines:
  // they are shown but not read (an empty ActualText), and the stamp is read from an invisible
  // line of its own at the foot of the page.
  return number(kStampGrey) + " g\n/Span << /ActualText () >> BDC\n" +
         text_run(font, size, x, y, encoded, degrees) + "EMC\n3 Tr\n" +
         text_run(font, kStampReadSize, kHeaderInset, height - kStampReadFoot, encoded) + "0 Tr\n";
}

bool draws_anything(const PageToCopy& copied, const std::string& stamp) {
  return !copied.struck.empty() || !copied.drawn.header.empty() || !copied.drawn.marks.empty() ||
         !copied.drawn.highlights.empty() || !stamp.empty();
}

// Draws the marks over the page's own content, whose changes to the graphics state are undone
// first: the bands, highlights and stamp multiply with the page, so that its black text stays
// black under them.
void draw_over(QPDF& pdf, QPDFPageObjectHelper& page, const PageToCopy& copied,
               const std::string& stamp, const DrawingResources& resources) {
  if (!draws_anything(copied, stamp)) {
    return;
  }
  const ShownPage shown(copied.page);
  const std::string multiply =
      add_resource(page, "/ExtGState", "/TavrinStrike", resources.multiply);
  const bool has_text =
      !copied.drawn.header.empty() || !copied.drawn.marks.empty() || !stamp.empty();
  const std::string font =
      has_text ? add_resource(page, "/Font", "/TavrinHelvetica", resources.font) : std::string();
  std::string marks = "Q\nq\n" + shown.matrix() + "q " + multiply + " gs\n";
  if (!copied.drawn.highlights.empty()) {
    marks += highlight_marks(copied.drawn.highlights);
  }
  if (!copied.struck.empty()) {
    marks += strike_marks(shown, copied.struck);
  }
  if (!stamp.empty()) {
    marks += stamp_marks(shown, stamp, font);
  }
  marks += "Q\n";
  if (!copied.drawn.header.empty()) {
    marks += header_marks(shown, copied.drawn, font);
  }
  if (!copied.drawn.marks.empty()) {
    marks += scene_marks(copied.drawn.marks, font);
  }
  page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
  page.addPageContents(QPDFObjectHandle::newStream(&pdf, marks + "Q\n"), false);
}

// Puts the pages two to a landscape sheet, in their order.
void put_two_up(QPDF& pdf, const ShownPage& first) {
  QPDFPageDocumentHelper document(pdf);
  std::vector<QPDFPageObjectHelper> pages = document.getAllPages();
  const double width = std::max(first.width(), first.height());
  const double height = std::min(first.width(), first.height());
  std::vector<QPDFObjectHandle> forms;
  for (QPDFPageObjectHelper& page : pages) {
    forms.push_back(page.getFormXObjectForPage());
    document.removePage(page);
  }
  for (std::size_t index = 0; index < forms.size(); index += 2) {
    QPDFObjectHandle sheet = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + number(width) + " " +
                                number(height) + "] /Resources << /XObject << >> >> >>"));
    QPDFPageObjectHelper sheet_page(sheet);
    QPDFObjectHandle objects = sheet.getKey("/Resources").getKey("/XObject");
    std::string content;
    for (std::size_t half = 0; half < 2 && index + half < forms.size(); ++half) {
      const std::string name = "/Page" + std::to_string(half + 1);
      objects.replaceKey(name, forms[index + half]);
      const double left = static_cast<double>(half) * width / 2;
      content += sheet_page.placeFormXObject(forms[index + half], name,
                                             Rectangle(left, 0, left + width / 2, height), false);
    }
    sheet.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    document.addPage(sheet_page, false);
  }
}

// The PDF's bytes, each stream as the script holds it: the copy decodes none that it writes. The
// streams that the copy made are compressed.
std::string written(QPDF& pdf) {
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setCompressStreams(true);
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

std::string copied(SourcePages& source, const PagesToCopy& copy) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.emptyPDF();
  QPDFPageDocumentHelper document(pdf);
  const DrawingResources resources(pdf);
  for (const PageToCopy& page : copy.pages) {
    // Copied first and added as a page of this document: qpdf's adding of another document's
    // page would walk that document's whole page tree, by recursion. qpdf copies an object into
    // a document once, so that a page shown twice, with each of two scenes, would be one page:
    // each page added is a page of its own, with resources of its own to draw with.
    QPDFObjectHandle copied_page =
        pdf.makeIndirectObject(pdf.copyForeignObject(source.page(page)).shallowCopy());
    if (copied_page.getKey("/Resources").isDictionary()) {
      copied_page.replaceKey("/Resources", copied_page.getKey("/Resources").shallowCopy());
    }
    QPDFPageObjectHelper added(copied_page);
    document.addPage(added, false);
    draw_over(pdf, added, page, copy.stamp, resources);
  }
  if (copy.two_up && !copy.pages.empty()) {
    put_two_up(pdf, ShownPage(copy.pages.front().page));
  }
  return written(pdf);
}

}  // namespace

void copy_pdf_pages(std::string_view pdf, const std::vector<PagesToCopy>& copies,
                    const std::function<void(std::string)>& take) {
  try {
    QPDF source;
    source.setSuppressWarnings(true);
    source.processMemoryFile("script", pdf.data(), pdf.size());
    // The table that finds the objects by their numbers, and the trailer, read without a fault:
    // where qpdf has to mend them, the reader may have mended them otherwise, and the objects of
    // the reader's pages would be others.
    if (source.anyWarnings()) {
      throw PageCopyError(
          "its table of objects is damaged, so that its pages might not be those that were "
          "read; save it as a PDF again from the program that made it");
    }
    // qpdf walks the whole page tree, by recursion, before it copies anything from a document,
    // and makes an object of each page that the tree names twice; the pages are taken by their
    // objects instead, so the tree is cut from the document first.
    source.getRoot().replaceKey("/Pages",
                                QPDFObjectHandle::parse("<< /Type /Pages /Kids [] /Count 0 >>"));
    SourcePages pages(source);
    for (const PagesToCopy& copy : copies) {
      take(copied(pages, copy));
    }
  } catch (const PageCopyError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const QPDFExc& failure) {
    // qpdf's own failures begin with the file's name, which the caller gives.
    throw PageCopyError(failure.getMessageDetail());
  } catch (const std::exception& failure) {
    throw PageCopyError(failure.what());
  }
}

}  // namespace tavrin
