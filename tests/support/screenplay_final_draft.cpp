/*
 * Writes a screenplay as Final Draft XML into one string. The script goes first, with a look ahead
 * at each speech so that some neighbouring pairs become dual dialogue; fixed furniture, the list
 * of revisions and the title page follow. Running counts of paragraphs, headings and speech pairs
 * decide where notes, outlines, summaries, style changes and dual dialogue appear, so these extras
 * fall in the same places on each run but can shift when a paragraph is added before them.
 */
#include "tests/support/screenplay.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "tests/support/screenplay_page.h"

namespace tavrin::samples {
namespace {

// Goes character by character, so the ampersand of an entity just written is not escaped again.
// Apostrophes can stay, since the attributes here stand in double quotes.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string_view type_of(Element kind) {
  switch (kind) {
    case Element::heading:
      return "Scene Heading";
    case Element::character:
      return "Character";
    case Element::parenthetical:
      return "Parenthetical";
    case Element::dialogue:
      return "Dialogue";
    case Element::transition:
      return "Transition";
    case Element::action:
      break;
  }
  return "Action";
}

// Writes the document as Final Draft does, with what it holds besides the script: scene
// properties with summaries, script notes, outline elements, header and footer, SmartType lists,
// and text runs split by style changes, some in the middle of a word.
class Writer {
 public:
  // Meant for one call per Writer: the text is moved out at the end and the counters are not set
  // back.
  std::string document(const Screenplay& screenplay) {
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
        "<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"5\">\n\n"
        "  <Content>\n";
    body(screenplay.body);
    out_ += "  </Content>\n\n";
    furniture();
    revision_set(screenplay.body);
    title_page(screenplay.title_page);
    out_ += "</FinalDraft>\n";
    return std::move(out_);
  }

 private:
  void body(const std::vector<Paragraph>& paragraphs) {
    for (std::size_t i = 0; i < paragraphs.size();) {
      if (paragraphs[i].kind != Element::character) {
        paragraph(paragraphs[i++]);
        continue;
      }
      const std::size_t second = speech_end(paragraphs, i);
      // The count goes up only when another cue follows the speech at once, and each third such
      // pair is written as dual dialogue. Otherwise the first speech is written alone and the
      // second is tried with the one after it: of four speeches in a row at the start, the first
      // two stay plain and the last two are joined.
      if (second < paragraphs.size() && paragraphs[second].kind == Element::character &&
          ++speech_pairs_ % 3 == 0) {
        const std::size_t end = speech_end(paragraphs, second);
        dual_dialogue(paragraphs, i, end);
        i = end;
      } else {
        for (; i < second; ++i) {
          paragraph(paragraphs[i]);
        }
      }
    }
  }

  // One past the last paragraph of the speech, and at least cue + 1, so body() moves on even from
  // a cue with nothing spoken below it.
  static std::size_t speech_end(const std::vector<Paragraph>& paragraphs, std::size_t cue) {
    std::size_t end = cue + 1;
    while (end < paragraphs.size() && continues_speech(paragraphs[end - 1], paragraphs[end])) {
      ++end;
    }
    return end;
  }

  // The speeches still go through paragraph(), so they count towards the notes and style changes
  // as elsewhere.
  void dual_dialogue(const std::vector<Paragraph>& paragraphs, std::size_t begin, std::size_t end) {
    out_ += "    <Paragraph>\n      <DualDialogue>\n";
    for (std::size_t i = begin; i < end; ++i) {
      paragraph(paragraphs[i]);
    }
    out_ += "      </DualDialogue>\n    </Paragraph>\n";
  }

  void paragraph(const Paragraph& paragraph) {
    ++paragraphs_;
    // Headings 1, 31, 61 and so on get an outline. It must be written before this paragraph's tag
    // opens, or it would land inside the heading.
    if (paragraph.kind == Element::heading && ++headings_ % 30 == 1) {
      outline();
    }
    out_ += "    <Paragraph";
    if (!paragraph.scene_number.empty()) {
      out_ += " Number=\"" + escaped(paragraph.scene_number) + "\"";
    }
    out_ += " Type=\"" + std::string(type_of(paragraph.kind)) + "\">\n";
    if (paragraph.kind == Element::heading) {
      scene_properties();
    }
    runs(paragraph.text, std::to_string(paragraph.revision));
    // The note has a Paragraph and Text of its own inside the action, which a reader must keep
    // apart from the script's words. The paragraph count gives each note a different ID.
    if (paragraph.kind == Element::action && paragraphs_ % 17 == 0) {
      out_ += "      <ScriptNote ID=\"" + std::to_string(paragraphs_) +
              "\">\n        <Paragraph><Text>Check the continuity here</Text></Paragraph>\n"
              "      </ScriptNote>\n";
    }
    out_ += "    </Paragraph>\n";
  }

  // Every third paragraph changes style in the middle of its text, mostly inside a word. A
  // revised paragraph's runs carry its revision, the unrevised ones of a style change revision 0.
  void runs(std::string_view text, const std::string& revision) {
    const std::string revised = revision == "0" ? "" : " Revision=\"" + revision + "\"";
    // Text under 8 characters stays whole, such as "OMITTED" with 7.
    if (paragraphs_ % 3 != 0 || text.size() < 8) {
      out_ += "      <Text" + revised + ">" + escaped(text) + "</Text>\n";
      return;
    }
    // Cut before escaping, so that no entity is split. Paragraph 6 of the shooting script has 33
    // characters and becomes "The door slowly " and "opens on scene 2.", which join to the full
    // text again.
    const std::size_t middle = text.size() / 2;
    out_ += "      <Text" + revised + ">" + escaped(text.substr(0, middle)) + "</Text>\n";
    // Among the split paragraphs, even counts (6, 12) turn bold and odd ones (3, 9) italic.
    // Revision 0 is left out in the first form and written in the second.
    out_ += paragraphs_ % 2 == 0 ? "      <Text" + revised + " Style=\"Bold+Underline\">"
                                 : "      <Text AdornmentStyle=\"0\" Revision=\"" + revision +
                                       "\" Style=\"Italic\">";
    out_ += escaped(text.substr(middle)) + "</Text>\n";
  }

  // The page comes from the heading count, not from any layout: headings 1 to 4 get pages 1, 2, 2
  // and 3.
  void scene_properties() {
    out_ += "      <SceneProperties Length=\"1 2/8\" Page=\"" + std::to_string(1 + headings_ / 2) +
            "\" Title=\"\">\n";
    if (headings_ % 4 == 0) {
      out_ +=
          "        <Summary>\n          <Paragraph Type=\"Action\"><Text>Summary of the "
          "scene</Text></Paragraph>\n        </Summary>\n";
    }
    out_ += "      </SceneProperties>\n";
  }

  void outline() {
    out_ += "    <Paragraph Type=\"Outline\">\n      <Text>Sequence " + std::to_string(headings_) +
            "</Text>\n    </Paragraph>\n"
            "    <Paragraph Type=\"Outline Body\">\n      <Text>What happens in this "
            "sequence</Text>\n    </Paragraph>\n";
  }

  // The same text for any script: the SmartType names are not gathered from its cues.
  void furniture() {
    out_ +=
        "  <HeaderAndFooter FooterFirstPage=\"Yes\" FooterVisible=\"No\" HeaderFirstPage=\"No\" "
        "HeaderVisible=\"Yes\" StartingPage=\"1\">\n"
        "    <Header>\n      <Paragraph Alignment=\"Right\" Type=\"Header\">\n"
        "        <DynamicLabel Type=\"Page #\"/>\n        <Text>.</Text>\n"
        "      </Paragraph>\n    </Header>\n"
        "    <Footer>\n      <Paragraph Type=\"Footer\"><Text>Footer text</Text></Paragraph>\n"
        "    </Footer>\n  </HeaderAndFooter>\n\n"
        "  <SmartType>\n    <Characters>\n      <Character>MARA</Character>\n"
        "      <Character>JONAH</Character>\n    </Characters>\n"
        "    <TimesOfDay Separator=\" - \">\n      <TimeOfDay>DAY</TimeOfDay>\n"
        "    </TimesOfDay>\n  </SmartType>\n\n";
  }

  // The revisions that the paragraphs carry, as Final Draft lists them with their colours.
  void revision_set(const std::vector<Paragraph>& paragraphs) {
    std::size_t last = 0;
    for (const Paragraph& paragraph : paragraphs) {
      last = std::max(last, paragraph.revision);
    }
    if (last == 0) {
      return;
    }
    static constexpr std::array<std::string_view, 3> kNames = {"White Draft", "Blue Rev.",
                                                               "Pink Rev."};
    static constexpr std::array<std::string_view, 3> kColours = {"#FFFFFFFFFFFF", "#00000000FFFF",
                                                                 "#FFFF0000FFFF"};
    out_ += "  <Revisions ActiveSet=\"" + std::to_string(last) +
            "\" Location=\"7.75\" RevisionMode=\"Yes\" RevisionsShown=\"Active\" "
            "ShowAllMarks=\"No\" ShowAllSets=\"No\">\n";
    // Lists each round up to the last, even one that no paragraph carries, under the IDs that
    // runs() writes as Revision. The tables name rounds 0 to 2, and the second test keeps the loop
    // inside them.
    for (std::size_t id = 0; id <= last && id < kNames.size(); ++id) {
      out_ += "    <Revision Color=\"" + std::string(kColours[id]) +
              "\" FullRevision=\"No\" ID=\"" + std::to_string(id) + "\" Mark=\"*\" Name=\"" +
              std::string(kNames[id]) + "\" Style=\"\"/>\n";
    }
    out_ += "  </Revisions>\n\n";
  }

  // This Content element is a second one beside the script's. An empty line becomes a paragraph
  // with an empty Text, which keeps the spacing.
  void title_page(const std::vector<std::string>& lines) {
    out_ += "  <TitlePage>\n    <Content>\n";
    for (const std::string& line : lines) {
      out_ +=
          "      <Paragraph Alignment=\"Center\" FirstIndent=\"0.00\" Leading=\"Regular\" "
          "LeftIndent=\"1.00\" RightIndent=\"7.50\" SpaceBefore=\"0\" Spacing=\"1\" "
          "StartsNewPage=\"No\">\n"
          "        <Text AdornmentStyle=\"0\" Background=\"#FFFFFFFFFFFF\" "
          "Color=\"#000000000000\" Font=\"Courier Final Draft\" RevisionID=\"0\" Size=\"12\" "
          "Style=\"\">" +
          escaped(line) + "</Text>\n      </Paragraph>\n";
    }
    out_ += "    </Content>\n  </TitlePage>\n\n";
  }

  std::string out_;
  std::size_t paragraphs_ = 0, headings_ = 0, speech_pairs_ = 0;
};

}  // namespace

// A new Writer for each call starts the counters from zero, so the same screenplay gives the same
// bytes.
std::string screenplay_as_final_draft(const Screenplay& screenplay) {
  return Writer().document(screenplay);
}

}  // namespace tavrin::samples
