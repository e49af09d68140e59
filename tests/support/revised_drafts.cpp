/*
 * Builds three successive drafts of one invented screenplay and sets each as a PDF whose page
 * numbers stay locked to the first draft's. The text is picked from fixed tables by index
 * arithmetic, so every call gives the same drafts. Each later draft is an edited copy of the one
 * before, its paragraphs remembering their index in the white draft. To print a revision, the
 * white draft is printed first to learn its pages, which then bind the second run. The printer
 * tallies the asterisks while placing them, so the expected marks and the PDF come from the same
 * run.
 */
#include "tests/support/revised_drafts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "tests/support/screenplay_page.h"
#include "tests/support/text_pdf.h"

namespace tavrin::samples {
namespace {

constexpr std::array<std::string_view, 24> kActions = {
    "Gulls wheel over the slate roof and scatter.",
    "Wind pushes at the shutters until one of them gives.",
    "A kettle sits on the range, ticking as it cools.",
    "Nets hang drying from the rafters like grey curtains.",
    "Somewhere below, a pump coughs twice and falls silent.",
    "The lamp throws long shadows across the flagstones.",
    "Rain comes sideways off the water in hard bursts.",
    "Boot prints lead from the door to the cold hearth.",
    "A radio mutters the shipping forecast to nobody.",
    "Tide marks climb the wall higher than anyone remembers.",
    "Frost has crept over the inside of the window.",
    "An oar leans against the wall, its blade split.",
    "The clock on the mantel has stopped at ten past four.",
    "Salt crusts the brass of the old ship's bell.",
    "A ferry's lights slide past the mouth of the bay.",
    "Crates of empty bottles stand stacked by the door.",
    "The floorboards groan under every careful step.",
    "Smoke from a chimney lies flat along the shore.",
    "Moths bump against the glass of the porch lantern.",
    "A rope creaks where it holds the dinghy to the ring.",
    "Pages of an old ledger flutter on the table.",
    "The sea wall shudders as a big wave breaks on it.",
    "Candle wax has pooled and set on the windowsill.",
    "A coat drips on its hook, still heavy with rain.",
};

// One line holds an asterisk among its words. It is spoken in scene 5A, whose place is 5: its
// second speech picks (5 * 7 + 1 * 5) % 24 = 16. Unrevised text thus contains an asterisk that is
// not a revision mark. Reordering this table or the scenes may lose that case.
constexpr std::array<std::string_view, 24> kLines = {
    "You said the boat was sold.",      "I never said that. Not once.",
    "Then who has the keys now?",       "Ask your brother. He knows.",
    "The weather turns by midnight.",   "We wait for the tide, or we swim.",
    "Nobody has lived here for years.", "Someone lit that lamp last night.",
    "Put the kettle on and sit down.",  "I kept his letters. All of them.",
    "You should have told me sooner.",  "Listen. Do you hear the pump?",
    "It is only the wind on the roof.", "Half the village saw you leave.",
    "Let them talk. They always do.",   "The ferry stops running in March.",
    "Five * stars, it said. Five.",     "Bring the rope and the torch.",
    "He knew the cellar floods.",       "Nobody goes down there at night.",
    "I am not frightened of the dark.", "Then why are your hands shaking?",
    "Close the door. Quickly now.",     "We leave at first light.",
};

constexpr std::array<std::string_view, 4> kCharacters = {"ELSPETH", "RORY", "MRS. QUAYLE",
                                                         "THE FERRYMAN"};

// The white draft gives a scene its heading, one action, a cue and a line for each speech, and a
// further action after every second speech. With 3 speeches that makes 9 paragraphs.
struct SceneOutline {
  std::string_view number;
  std::string_view heading;
  std::size_t speeches;
};

constexpr std::array<SceneOutline, 13> kScenes = {{
    {"1", "EXT. SALT HOUSE - DAY", 3},
    {"2", "INT. SALT HOUSE - KITCHEN - DAY", 4},
    {"3", "INT. SALT HOUSE - CELLAR - NIGHT", 4},
    {"4", "EXT. JETTY - NIGHT", 5},
    {"5", "INT. BOATHOUSE - DAWN", 3},
    {"5A", "EXT. BOATHOUSE - CONTINUOUS", 2},
    {"6", "EXT. CLIFF ROAD - DAY", 3},
    {"7", "INT. POST OFFICE - DAY", 3},
    {"8", "EXT. HARBOUR WALL - DUSK", 4},
    {"9", "EXT. HARBOUR - DAY", 3},
    {"10", "INT. THE ANCHOR - NIGHT", 4},
    {"11", "INT. SALT HOUSE - ATTIC - NIGHT", 3},
    {"12", "EXT. BEACH - DAWN", 3},
}};

// A paragraph of a draft, and the paragraph of the white draft that it comes from, whose page
// it keeps: none for a paragraph that a revision added.
struct DraftParagraph {
  Paragraph paragraph;
  std::optional<std::size_t> origin;
};
using Draft = std::vector<DraftParagraph>;

// Joins two sentences that stand 7 places apart in the table, so they always differ: scene 0,
// paragraph 0 takes entries 0 and 7.
std::string action_of(std::size_t scene, std::size_t paragraph) {
  std::string text;
  for (std::size_t sentence = 0; sentence < 2; ++sentence) {
    text += text.empty() ? "" : " ";
    text += kActions[(scene * 5 + paragraph * 3 + sentence * 7) % kActions.size()];
  }
  return text;
}

Draft white_draft() {
  Draft draft;
  const auto add = [&](Element kind, std::string text, std::string_view number = "") {
    // The size is taken before the paragraph is added, so it is the paragraph's own index. Later
    // drafts carry it along through inserts and erasures, and printed_draft uses it to look up the
    // white page.
    draft.push_back({{kind, std::move(text), std::string(number)}, draft.size()});
  };
  for (std::size_t scene = 0; scene < kScenes.size(); ++scene) {
    const SceneOutline& outline = kScenes[scene];
    add(Element::heading, std::string(outline.heading), outline.number);
    add(Element::action, action_of(scene, 0));
    for (std::size_t speech = 0; speech < outline.speeches; ++speech) {
      add(Element::character, std::string(kCharacters[(scene + speech) % kCharacters.size()]));
      add(Element::dialogue, std::string(kLines[(scene * 7 + speech * 5) % kLines.size()]));
      if (speech % 2 == 1) {
        add(Element::action, action_of(scene, speech));
      }
    }
  }
  return draft;
}

// The place of a scene's heading, and the end of its paragraphs.
std::size_t heading_of(const Draft& draft, std::string_view number) {
  for (std::size_t i = 0; i < draft.size(); ++i) {
    if (draft[i].paragraph.kind == Element::heading && draft[i].paragraph.scene_number == number) {
      return i;
    }
  }
  // An unknown number gives the size of the draft. The callers use the result as an index without
  // testing it, so they must name a scene that the draft still has.
  return draft.size();
}

// Stops before the next heading or at the end of the draft, so the last scene needs no special
// case.
std::size_t end_of_scene(const Draft& draft, std::size_t heading) {
  std::size_t end = heading + 1;
  while (end < draft.size() && draft[end].paragraph.kind != Element::heading) {
    ++end;
  }
  return end;
}

// The n-th paragraph of that kind in the scene.
Paragraph& nth(Draft& draft, std::string_view number, Element kind, std::size_t n) {
  const std::size_t heading = heading_of(draft, number);
  for (std::size_t i = heading + 1; i < end_of_scene(draft, heading); ++i) {
    // Counts from 0, and n goes down only at paragraphs of the wanted kind, because the kind is
    // tested first. Asking for dialogue 1 gives the scene's second speech. The reference lasts
    // only until the draft next grows or shrinks.
    if (draft[i].paragraph.kind == kind && n-- == 0) {
      return draft[i].paragraph;
    }
  }
  return draft[heading].paragraph;
}

// An empty text keeps the words and changes only the round.
void revise(Paragraph& paragraph, std::size_t round, std::string text = "") {
  paragraph.revision = round;
  if (!text.empty()) {
    paragraph.text = std::move(text);
  }
}

void omit(Draft& draft, std::string_view number, std::size_t round) {
  const std::size_t heading = heading_of(draft, number);
  // Only the paragraphs after the heading go. The heading keeps its number and origin, so OMITTED
  // stays in the scene's place and on its locked page.
  draft.erase(draft.begin() + static_cast<std::ptrdiff_t>(heading) + 1,
              draft.begin() + static_cast<std::ptrdiff_t>(end_of_scene(draft, heading)));
  revise(draft[heading].paragraph, round, "OMITTED");
}

// Blue: a changed line in 3; 4 grows by six lines onto an A-page; a new scene 5B; 6 omitted; the
// time of day of 9 changed.
void blue_revision(Draft& draft) {
  revise(nth(draft, "3", Element::dialogue, 1), 1, "The cellar floods every spring.");
  // Just past the heading and the opening action of scene 4. The added paragraphs have no origin,
  // so in print they take the page of the paragraph before them.
  const std::size_t after = heading_of(draft, "4") + 2;
  constexpr std::array<std::string_view, 6> kGrown = {
      "Lanterns bob along the jetty.",   "A skiff noses out past the buoy.",
      "Ropes hiss through iron cleats.", "Someone whistles a hymn, badly.",
      "Spray beads on oilskin sleeves.", "Far out, a foghorn answers."};
  for (std::size_t i = 0; i < kGrown.size(); ++i) {
    draft.insert(draft.begin() + static_cast<std::ptrdiff_t>(after + i),
                 {{Element::action, std::string(kGrown[i]), "", 1}, std::nullopt});
  }
  // Looked up after the insertions into scene 4, which have moved all later indices. Adding i to
  // the fixed start keeps the four new paragraphs in order.
  const std::size_t scene_5b = end_of_scene(draft, heading_of(draft, "5A"));
  const std::array<Paragraph, 4> added = {{
      {Element::heading, "EXT. SLIPWAY - DAWN", "5B", 1},
      {Element::action, "Weed slicks the concrete ramp down to the water.", "", 1},
      {Element::character, "RORY", "", 1},
      {Element::dialogue, "Mind your footing on the weed.", "", 1},
  }};
  for (std::size_t i = 0; i < added.size(); ++i) {
    draft.insert(draft.begin() + static_cast<std::ptrdiff_t>(scene_5b + i),
                 {added[i], std::nullopt});
  }
  omit(draft, "6", 1);
  revise(draft[heading_of(draft, "9")].paragraph, 1, "EXT. HARBOUR - NIGHT");
}

// Pink: changed lines in 2 and 3; 7 taken out without OMITTED; 8 moved after 10 as 10A, OMITTED
// left in its place.
void pink_revision(Draft& draft) {
  revise(nth(draft, "2", Element::dialogue, 2), 2, "The gate was open when I came.");
  // Another speech than the one that blue changed, so scene 3 now carries lines of both rounds.
  revise(nth(draft, "3", Element::dialogue, 3), 2, "Keep the torch low, by the steps.");
  const std::size_t heading_7 = heading_of(draft, "7");
  draft.erase(draft.begin() + static_cast<std::ptrdiff_t>(heading_7),
              draft.begin() + static_cast<std::ptrdiff_t>(end_of_scene(draft, heading_7)));
  const std::size_t heading_8 = heading_of(draft, "8");
  // The copy must be made before omit erases these paragraphs. They keep their white origins,
  // which point to pages before scene 10; printed_draft raises those to the page where 10 ends.
  Draft moved(draft.begin() + static_cast<std::ptrdiff_t>(heading_8),
              draft.begin() + static_cast<std::ptrdiff_t>(end_of_scene(draft, heading_8)));
  omit(draft, "8", 2);
  // The move marks the whole scene as pink, including the paragraphs whose words are unchanged.
  for (DraftParagraph& paragraph : moved) {
    paragraph.paragraph.revision = 2;
  }
  moved.front().paragraph.scene_number = "10A";
  // Looked up only now, because omitting scene 8 has shortened the draft ahead of scene 10.
  const std::size_t after_10 = end_of_scene(draft, heading_of(draft, "10"));
  draft.insert(draft.begin() + static_cast<std::ptrdiff_t>(after_10), moved.begin(), moved.end());
}

// The index in the result is the round: 0 white, 1 blue, 2 pink. Each round edits a copy of the
// last, so pink contains the blue changes with their own round still on them.
std::vector<Draft> drafts() {
  std::vector<Draft> drafts{white_draft()};
  drafts.push_back(drafts.back());
  blue_revision(drafts.back());
  drafts.push_back(drafts.back());
  pink_revision(drafts.back());
  return drafts;
}

Screenplay screenplay_of(const Draft& draft, std::size_t round) {
  Screenplay screenplay;
  screenplay.title_page = {"THE SALT HOUSE", "", "Written by", "", "Agnes Murdo"};
  if (round > 0) {
    screenplay.title_page.insert(screenplay.title_page.end(), {"", "", "Shooting Script"});
  }
  // The lines add up: the pink title page names the blue revisions and then the pink ones.
  for (std::size_t r = 1; r <= round; ++r) {
    screenplay.title_page.push_back(round_colour(r) + " Revisions");
  }
  for (const DraftParagraph& paragraph : draft) {
    screenplay.body.push_back(paragraph.paragraph);
  }
  return screenplay;
}

// ---- Printing on locked pages

// Columns from the page's left edge and lines from its top, as text_pdf.h counts them.
constexpr double kLeftMargin = 15;
constexpr double kLeftSceneNumber = 10;
constexpr double kRightSceneNumber = 73;
constexpr double kRightMargin = 75;
constexpr double kAsteriskColumn = 80;
constexpr int kHeaderLine = 3, kSecondHeaderLine = 4;
// The foot line lies below the last text line, so (CONTINUED) takes no room from the scene.
constexpr int kFirstLine = 6, kLastLine = 58, kFootLine = 60;
constexpr int kTitleLine = 20;

// Indexed by round, like the header labels below; the empty first entry stands for white, which
// prints no label.
constexpr std::array<std::string_view, 3> kLabels = {"", "Blue Rev. (03/04/24)",
                                                     "Pink Rev. (03/18/24)"};
constexpr std::array<std::string_view, 3> kHeaderLabels = {"", "BLUE REVISIONS - 03/04/24",
                                                           "PINK REVISIONS - 03/18/24"};

// The lines that a paragraph takes on the page.
std::size_t lines_of(const Paragraph& paragraph) {
  // Headings are printed without wrapping, so they count as one line whatever their length. This
  // must agree with print_paragraph, or the page breaks would be reckoned from wrong heights.
  return paragraph.kind == Element::heading ? 1 : printed_lines(paragraph).size();
}

// The round of each paragraph's colour: the last round that revised its own or another of its page
// group's paragraphs.
std::vector<std::size_t> group_rounds(const std::vector<Paragraph>& body,
                                      const std::vector<std::size_t>& groups) {
  // Takes each run of equal groups as one page group, so a group's paragraphs must stand together.
  // Groups {0, 0, 1, 1} with revisions {0, 1, 0, 2} give rounds {1, 1, 2, 2}. A-pages share their
  // group's round, even if their own lines are older.
  std::vector<std::size_t> rounds(body.size());
  for (std::size_t begin = 0; begin < body.size();) {
    std::size_t end = begin, round = 0;
    for (; end < body.size() && groups[end] == groups[begin]; ++end) {
      round = std::max(round, body[end].revision);
    }
    std::fill(rounds.begin() + static_cast<std::ptrdiff_t>(begin),
              rounds.begin() + static_cast<std::ptrdiff_t>(end), round);
    begin = end;
  }
  return rounds;
}

// Sets a draft on pages, whole paragraphs to a page, a heading kept with its scene's first line
// and a cue with its speech's, a scene that goes on across a page break ending in (CONTINUED) and
// going on under CONTINUED:. The white draft flows freely; a revision keeps each paragraph on the
// page that it is locked to, what no longer fits there flowing onto the page's A-pages.
class LockedPrinter {
 public:
  explicit LockedPrinter(RevisionPrint print) : print_(print) {}

  // With `locked`, the page of each paragraph, counted from the script's first page; without,
  // the printer finds them, and tells them in `pages`.
  PrintedDraft print(const Screenplay& screenplay, const std::vector<std::size_t>* locked,
                     std::vector<std::size_t>* pages = nullptr) && {
    const std::vector<Paragraph>& body = screenplay.body;
    const std::vector<std::size_t> rounds =
        locked != nullptr ? group_rounds(body, *locked) : std::vector<std::size_t>(body.size());
    // Comes first, so that pages_ holds exactly one page when the script begins; new_page relies
    // on that to tell a first page from a continued one.
    title_page(screenplay.title_page);
    const Paragraph* before = nullptr;
    for (std::size_t i = 0; i < body.size(); ++i) {
      const Paragraph& paragraph = body[i];
      if (paragraph.kind == Element::heading) {
        // Set before any page break, since the CONTINUED: line and the marks read the scene number
        // from here.
        scene_ = paragraph.scene_number;
      }
      const std::size_t group = locked != nullptr ? (*locked)[i] : group_;
      // The test for the first paragraph is needed because group_ starts at 0, which is also the
      // first group. Without locked pages the group never differs here, and only a full page
      // starts a new one.
      if (i == 0 || group != group_) {
        new_page(group, "", rounds[i], paragraph);
        before = nullptr;
      } else if (line_ + static_cast<int>(kept_lines(body, i, before)) > kLastLine + 1) {
        if (locked != nullptr) {
          new_page(group, std::string(1, next_a_page_++), rounds[i], paragraph);
        } else {
          new_page(group + 1, "", rounds[i], paragraph);
        }
        // The paragraph above is now on another page, so it must not affect the spacing here.
        before = nullptr;
      }
      line_ += static_cast<int>(blank_before(before, paragraph));
      print_paragraph(paragraph, rounds[i]);
      if (pages != nullptr) {
        // Recorded after any break, so it is the page on which the paragraph really stands.
        pages->push_back(group_);
      }
      before = &paragraph;
    }
    // The finished result is moved out of the printer, which is why print can be called only on a
    // temporary and each draft needs a new printer.
    printed_.pdf = text_pdf(pages_);
    return std::move(printed_);
  }

 private:
  std::size_t blank_before(const Paragraph* before, const Paragraph& paragraph) const {
    // The first paragraph on a page gets no blank line, since line_ still equals top_ there.
    return line_ > top_ && (before == nullptr || !continues_speech(*before, paragraph)) ? 1 : 0;
  }

  // The lines that must stand together from this paragraph on: a heading with the first line
  // after it, a cue with its speech's first line.
  std::size_t kept_lines(const std::vector<Paragraph>& body, std::size_t i,
                         const Paragraph* before) const {
    std::size_t keep = blank_before(before, body[i]) + lines_of(body[i]);
    if ((body[i].kind == Element::heading || body[i].kind == Element::character) &&
        i + 1 < body.size()) {
      keep += 2;
    }
    return keep;
  }

  void title_page(const std::vector<std::string>& lines) {
    pages_.emplace_back();
    printed_.page_labels.emplace_back();
    int line = kTitleLine;
    for (const std::string& text : lines) {
      put(kLeftMargin + static_cast<double>(centred_indent(text)), line++, text);
    }
  }

  // A page of the group, its A-page when `suffix` is a letter; under CONTINUED: when the
  // paragraph goes on with a scene.
  void new_page(std::size_t group, const std::string& suffix, std::size_t round,
                const Paragraph& first) {
    const bool scene_goes_on = pages_.size() > 1 && first.kind != Element::heading;
    if (scene_goes_on) {
      // Must come before start_page, because put writes on the last page. The word has 11 letters
      // and so ends at the right margin.
      put(kRightMargin - 11, kFootLine, "(CONTINUED)");
    }
    if (suffix.empty()) {
      // A numbered page restarts the letters. Overflow of group 4 gives 5A and then 5B, and the
      // next group begins again with A.
      next_a_page_ = 'A';
    }
    group_ = group;
    const std::string number = std::to_string(group + 1);
    // The script's first page shows no number, but an A-page of it would be 1A.
    start_page(group == 0 && suffix.empty() ? "" : number + suffix, round);
    if (scene_goes_on) {
      numbered(kFirstLine, "CONTINUED:");
      line_ = top_ = kFirstLine + 2;
    }
  }

  void start_page(const std::string& label, std::size_t round) {
    pages_.emplace_back();
    printed_.page_labels.push_back(label);
    // The header lines differ between the two prints but leave line_ alone, so both prints break
    // their pages at the same places.
    if (print_ == RevisionPrint::current_round) {
      if (round > 0) {
        put(kLeftMargin, kHeaderLine, std::string(kLabels[round]));
      }
    } else {
      put(kLeftMargin, kHeaderLine, "THE SALT HOUSE");
      if (round > 0) {
        put(kLeftMargin, kSecondHeaderLine, std::string(kHeaderLabels[round]));
        put(kAsteriskColumn, kSecondHeaderLine, std::string(round, '*'));
      }
    }
    if (!label.empty()) {
      put(kRightMargin - static_cast<double>(label.size() + 1), kHeaderLine, label + ".");
    }
    line_ = top_ = kFirstLine;
  }

  void print_paragraph(const Paragraph& paragraph, std::size_t page_round) {
    if (paragraph.kind == Element::heading) {
      numbered(line_, paragraph.text);
      mark(line_, paragraph.revision, page_round);
      ++line_;
      return;
    }
    const double column = kLeftMargin + static_cast<double>(indent_of(paragraph.kind));
    // Every printed line gets its own mark, so a revised paragraph that wraps over two lines
    // counts as two.
    for (const std::string& text : printed_lines(paragraph)) {
      put(column, line_, text);
      mark(line_, paragraph.revision, page_round);
      ++line_;
    }
  }

  // The asterisks beside a line, and what they tell of its scene.
  void mark(int line, std::size_t revision, std::size_t page_round) {
    const bool current = print_ == RevisionPrint::current_round;
    // A print of the current round marks only the lines of the page group's latest round: on a
    // pink page a blue line stays bare, while on a page last changed in blue it still gets its
    // asterisk. The other print gives every revised line as many asterisks as its round.
    if (revision == 0 || (current && revision != page_round)) {
      return;
    }
    put(kAsteriskColumn, line, std::string(current ? 1 : revision, '*'));
    // Comparing with the last entry is enough, because a scene's lines are printed one after
    // another.
    if (printed_.marks.empty() || printed_.marks.back().scene_number != scene_) {
      printed_.marks.push_back({scene_, 0, {}});
    }
    PrintedMarks& marks = printed_.marks.back();
    ++marks.lines;
    const std::size_t round = current ? page_round : revision;
    // Grows together with printed_.marks, so the last entries of both belong to the same scene.
    if (marks_rounds_.size() < printed_.marks.size()) {
      marks_rounds_.emplace_back();
    }
    std::vector<std::size_t>& rounds = marks_rounds_.back();
    if (std::find(rounds.begin(), rounds.end(), round) == rounds.end()) {
      rounds.push_back(round);
      // Sorting lists the colours in round order, even when a pink line stands above a blue one.
      std::sort(rounds.begin(), rounds.end());
      marks.colours.clear();
      for (const std::size_t each : rounds) {
        marks.colours.push_back(round_colour(each));
      }
    }
  }

  // A heading or CONTINUED line with the scene's number in the margins.
  void numbered(int line, const std::string& text) {
    put(kLeftSceneNumber, line, scene_);
    put(kLeftMargin, line, text);
    put(kRightSceneNumber, line, scene_);
  }

  void put(double column, int line, std::string text) {
    pages_.back().push_back({column, static_cast<double>(line), std::move(text)});
  }

  RevisionPrint print_;
  std::vector<TextPage> pages_;
  PrintedDraft printed_;
  std::vector<std::vector<std::size_t>> marks_rounds_;  // of each scene of printed_.marks
  std::string scene_;
  std::size_t group_ = 0;
  char next_a_page_ = 'A';
  int line_ = kFirstLine, top_ = kFirstLine;
};

}  // namespace

std::vector<Screenplay> revised_drafts() {
  std::vector<Screenplay> screenplays;
  const std::vector<Draft> all = drafts();
  for (std::size_t round = 0; round < all.size(); ++round) {
    screenplays.push_back(screenplay_of(all[round], round));
  }
  return screenplays;
}

std::string round_colour(std::size_t round) {
  constexpr std::array<std::string_view, 3> kColours = {"", "Blue", "Pink"};
  // Gives an empty name for white and throws std::out_of_range for a round above 2.
  return std::string(kColours.at(round));
}

PrintedDraft printed_draft(std::size_t round, RevisionPrint print) {
  const std::vector<Draft> all = drafts();
  std::vector<std::size_t> white;
  // White is printed even when a revision is wanted, since this run fills in the page of each
  // white paragraph.
  PrintedDraft printed = LockedPrinter(print).print(screenplay_of(all[0], 0), nullptr, &white);
  if (round == 0) {
    return printed;
  }
  const Draft& draft = all.at(round);
  std::vector<std::size_t> groups;
  for (const DraftParagraph& paragraph : draft) {
    const std::size_t page = paragraph.origin ? white[*paragraph.origin] : 0;
    // Never lets the page go back. An added paragraph starts from 0 and is raised to the page
    // before it, and scene 10A is raised from scene 8's old page to where scene 10 ends. This also
    // keeps each group in one run, as group_rounds needs.
    groups.push_back(groups.empty() ? page : std::max(page, groups.back()));
  }
  return LockedPrinter(print).print(screenplay_of(draft, round), &groups);
}

DraftFile draft_file(std::size_t round, DraftForm form) {
  constexpr std::array<std::string_view, 3> kNames = {"white", "blue", "pink"};
  const std::string name(kNames.at(round));
  switch (form) {
    case DraftForm::pdf_current_round:
      // Both PDF forms of a round have the same file name, so they need separate folders if both
      // are written.
      return {name + ".pdf", printed_draft(round, RevisionPrint::current_round).pdf};
    case DraftForm::pdf_every_round:
      return {name + ".pdf", printed_draft(round, RevisionPrint::every_round).pdf};
    case DraftForm::final_draft:
      break;
  }
  return {name + ".fdx", screenplay_as_final_draft(revised_drafts().at(round))};
}

}  // namespace tavrin::samples
