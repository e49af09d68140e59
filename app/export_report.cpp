/*
 * Turns the summary of an export or of sides into the translated text that the window shows in its
 * box. The export report is put together from top to bottom: heading and counts, the
 * auto-numbering note, the warnings, the sample files and the output folder. Each piece brings its
 * own line breaks, so their order and their leading and trailing newlines together make the blank
 * lines between them. Nothing here touches the disk; the summary is the only source.
 */
#include "app/export_report.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

#include "app/engine_text.h"

namespace tavrin {

namespace {

// Gives the free functions of this file a tr() to call. The class name is the context under which
// translations are looked up, so renaming it would lose them.
class ExportReport {
  Q_DECLARE_TR_FUNCTIONS(ExportReport)
};

// Paths as the engine gives them, in the file system's bytes taken as UTF-8.
QString path_text(const std::filesystem::path& path) {
  return text_of(path.string());
}

QString joined(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) {
    list << text_of(text);
  }
  return list.join(QStringLiteral(", "));
}

// A file of two parts numbered 12 and 13 gives its name and "(combined: 12, 13)". Name and numbers
// go in through one arg() call, so a "%2" inside a file name is not taken for a place to fill.
QString sample_line(const CreatedFile& file) {
  const QString name = path_text(file.path.filename());
  return (file.part_count > 1
              ? ExportReport::tr("\u2022 %1 (combined: %2)").arg(name, joined(file.scene_numbers))
              : ExportReport::tr("\u2022 %1").arg(name)) +
         QLatin1Char('\n');
}

QString sample_files(const CreatedFiles& files) {
  if (files.empty()) {
    return {};
  }
  QString text = ExportReport::tr("Sample files:") + QLatin1Char('\n');
  for (std::size_t i = 0; i < std::min(files.size(), kReportedFileCount); ++i) {
    text += sample_line(files[i]);
  }
  // The sizes are unsigned, so the subtraction is made only when there are more files than the
  // limit; two files beyond it give "... and 2 more files".
  if (files.size() > kReportedFileCount) {
    text += ExportReport::tr("... and %1 more files").arg(files.size() - kReportedFileCount) +
            QLatin1Char('\n');
  }
  return text;
}

// "12, 14A, 20" of at most as many as the sample files, ", ..." after them.
QString row_list(const std::vector<std::string>& rows) {
  // Taking the smaller count keeps the end of the copied range within the list when there are
  // fewer rows than the limit.
  const std::size_t listed = std::min(rows.size(), kReportedFileCount);
  const QString list = joined({rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(listed)});
  return rows.size() > listed ? ExportReport::tr("%1, ...").arg(list) : list;
}

// Why a finished export wrote no file: what the options left out of what there was.
QString no_file_heading(const ExportSummary& summary) {
  // Both reasons can hold at once, so that case is tested first; either of the single tests below
  // would also match it and tell only half.
  const bool omitted = summary.omitted_part_count > 0, missing = !summary.missing_rows.empty();
  if (omitted && missing) {
    return ExportReport::tr(
               "No scene file was written: the chosen scenes are omitted, and \"Ignore omitted "
               "scenes\" is on, or no longer in the script (%1)")
        .arg(row_list(summary.missing_rows));
  }
  if (omitted) {
    return ExportReport::tr(
        "No scene file was written: the scenes to export are all omitted, and \"Ignore omitted "
        "scenes\" is on");
  }
  if (missing) {
    return ExportReport::tr(
               "No scene file was written: the chosen scenes are no longer in the script (%1)")
        .arg(row_list(summary.missing_rows));
  }
  return ExportReport::tr("No scene file was written");
}

// The heading and the counts. A cancelled export counts the files that it wrote of all, and says
// when the folder holds files of an earlier export beside them; an export that wrote no file says
// why in its heading.
QString count_lines(const ExportSummary& summary) {
  // Tested before the check for an empty file list, so an export cancelled before its first file
  // is still reported as cancelled, not as one that found nothing to write.
  if (summary.cancelled) {
    const std::size_t written = summary.created_files.size();
    QString text = ExportReport::tr(
                       "Export cancelled! The files written before it stopped are complete.\n\n"
                       "Total scene files created: %1 of %2\nTotal scene parts processed: %3\n")
                       .arg(written)
                       .arg(summary.group_count)
                       .arg(written_part_count(summary));
    // With 3 files written and 4 left from before, this reads "3 of 7 files are from this export".
    if (summary.previous_file_count > 0) {
      text += QLatin1Char('\n') +
              ExportReport::tr(
                  "%1 of %2 files are from this export; the others are from the previous one")
                  .arg(written)
                  .arg(written + summary.previous_file_count) +
              QLatin1Char('\n');
    }
    return text;
  }
  const QString heading = summary.created_files.empty() ? no_file_heading(summary)
                                                        : ExportReport::tr("Export completed!");
  return heading +
         ExportReport::tr("\n\nTotal scene files created: %1\nTotal scene parts processed: %2\n")
             .arg(summary.group_count)
             .arg(summary.part_count);
}

QStringList warnings_of(const ExportSummary& summary) {
  QStringList warnings;
  if (!summary.shared_with.empty()) {
    warnings << ExportReport::tr(
                    "Warning: the output folder also holds files exported from \"%1\"; files of "
                    "the same name have been replaced")
                    .arg(text_of(summary.shared_with));
  }
  if (summary.replaced_unmarked_count > 0) {
    // Worked out from the two paths alone: for the folder "out" and the file "out/a/b.txt" it
    // gives "a/b.txt", which shows the subfolder without repeating the folder named at the end of
    // the report.
    const QString first =
        path_text(summary.first_replaced_unmarked.lexically_relative(summary.output_folder));
    // The count is filled in before the name, so a percent sign and digit in the file name cannot
    // be replaced by a later arg().
    warnings << (summary.replaced_unmarked_count == 1
                     ? ExportReport::tr(
                           "Warning: \"%1\" stood in the output folder before Tavrin first wrote "
                           "into it, and has been replaced")
                           .arg(first)
                     : ExportReport::tr(
                           "Warning: %1 files, such as \"%2\", stood in the output folder before "
                           "Tavrin first wrote into it, and have been replaced")
                           .arg(summary.replaced_unmarked_count)
                           .arg(first));
  }
  return warnings;
}

}  // namespace

QString export_report_text(const ExportSummary& summary, bool has_explicit_numbers) {
  QString report = count_lines(summary);
  if (!has_explicit_numbers) {
    report +=
        QLatin1Char('\n') +
        ExportReport::tr("Note: Scenes were auto-numbered (no scene numbers detected in script)") +
        QLatin1Char('\n');
  }
  // The text so far ends its last line, so the newline in front of each warning leaves a blank
  // line above it.
  for (const QString& warning : warnings_of(summary)) {
    report += QLatin1Char('\n') + warning + QLatin1Char('\n');
  }
  report += QLatin1Char('\n') + sample_files(summary.created_files);
  report += QLatin1Char('\n') + ExportReport::tr("Files saved in:") + QLatin1Char('\n') +
            path_text(summary.output_folder);
  return report;
}

QString sides_contents_text(const SidesSummary& summary) {
  QStringList scenes;
  for (const std::string& scene : summary.scene_numbers) {
    scenes << text_of(scene);
  }
  const QString list = scenes.join(QStringLiteral(", "));
  return summary.page_count == 1
             ? ExportReport::tr("1 page, scenes %1").arg(list)
             : ExportReport::tr("%1 pages, scenes %2").arg(summary.page_count).arg(list);
}

}  // namespace tavrin
