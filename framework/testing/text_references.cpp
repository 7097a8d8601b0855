/*
 * Scans C++ sources with regular expressions for places that join a section, a text number and an
 * English string, and compares such references with a language file. The scan runs in a fixed
 * order: first the constants that hold section names, then the helper functions that supply a
 * section themselves, then the references, resolved through both tables. Each table is kept per
 * file and merged over all files; a file's own entry wins, and a name that stands for several
 * sections is dropped, not guessed. The comparison works on any list of references, whatever its
 * source.
 */
#include "framework/testing/text_references.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "framework/settings.h"

namespace framework::testing {
namespace {

// Larger numbers are not taken for text keys, which keeps unrelated calls with a number and a
// string out of the result.
constexpr int kHighestTextNumber = 99;

// A C++ string literal, bare or wrapped in one of the QString makers the sources use.
const QString kEnglish = QStringLiteral(
    R"re((?:QStringLiteral|QLatin1String|QString::fromUtf8|QString::fromLatin1)?\(?\s*u?8?"((?:[^"\\]|\\.)*)")re");
// A section: written out, or a name to look up among the sources' constants.
const QString kSection =
    QStringLiteral(R"re((?:(?:QStringLiteral|QLatin1String)?\(?\s*"([A-Za-z_]+)"\)?|(?:\w+::)*(\w+)))re");

struct Source {
  QString path;  // relative to the source root
  QString text;
};

// Capitalised words, optionally joined by underscores: "MainPage_Title" passes, "mainPage" and
// "OK" do not. This keeps ordinary string constants out of the section tables.
bool isSectionName(const QString& name) {
  static const QRegularExpression form(QStringLiteral("^[A-Z][a-z]+(?:[A-Z][a-z]+)*(?:_[A-Z][A-Za-z]+)*$"));
  return form.match(name).hasMatch();
}

QString unescaped(const QString& literal) {
  QString text;
  for (qsizetype at = 0; at < literal.size(); ++at) {
    // A backslash that ends the literal has nothing to escape and is kept as it stands.
    if (literal[at] != u'\\' || at + 1 == literal.size()) {
      text += literal[at];
      continue;
    }
    const QChar next = literal[++at];
    text += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
  }
  return text;
}

/// The text with string literals that follow each other across a line end made one.
QString joinedLiterals(QString text) {
  // "Copy " at a line's end and "disc" on the next become "Copy disc", so the patterns see one
  // literal. The lookbehind keeps an escaped quote from passing for a closing one.
  static const QRegularExpression gap(QStringLiteral(R"re((?<!\\)"\s*\n\s*")re"));
  return text.replace(gap, QString());
}

int lineOf(const QString& text, qsizetype offset) {
  return static_cast<int>(text.left(offset).count(u'\n')) + 1;
}

using Names = QHash<QString, QSet<QString>>;  // constant or helper -> the sections it names

/// The constants of `text` that hold a section name.
Names sectionConstantsOf(const QString& text) {
  static const QRegularExpression definition(QStringLiteral(
      R"re(\b(k\w+)\s*(?:=|\{|\()\s*(?:QStringLiteral|QLatin1String)?\(?\s*"([A-Za-z_]+)")re"));
  Names names;
  // A constant defined twice with different sections keeps both, which makes it ambiguous for
  // resolve().
  for (const auto& match : definition.globalMatch(text))
    if (isSectionName(match.captured(2))) names[match.captured(1)].insert(match.captured(2));
  return names;
}

/// The one section `name` stands for: a constant of the file itself, else one that the sources
/// define once; empty when it names none or several.
QString resolve(const QString& name, const Names& local, const Names& global) {
  // A local entry hides the global one even when it is ambiguous itself; the merged table is asked
  // only for names this file does not define.
  const QSet<QString> sections = local.contains(name) ? local[name] : global.value(name);
  return sections.size() == 1 ? *sections.begin() : QString();
}

QString sectionOf(const QRegularExpressionMatch& match, int written, int named, const Names& local,
                  const Names& global) {
  // `written` and `named` are capture group numbers: a quoted section fills the first, an
  // identifier the second. A quoted text without the form of a section is refused and not looked
  // up as a name.
  if (const QString literal = match.captured(written); !literal.isEmpty())
    return isSectionName(literal) ? literal : QString();
  return resolve(match.captured(named), local, global);
}

/// Helpers of `text` that take a text number and an English text and pass them on with a
/// section of their own: helper name -> that section.
Names helpersOf(const QString& text, const Names& local, const Names& global) {
  static const QRegularExpression head(QStringLiteral(
      R"re(\b(\w+)\s*\(\s*(?:const\s+)?(?:int|std::int16_t|short)\s+(\w+)\s*,\s*const\s+char\s*\*\s*\w+[^)]*\)\s*(?:const\s*)?\{)re"));
  Names helpers;
  for (const auto& match : head.globalMatch(text)) {
    // The body is taken to end at the first closing brace in column one, or at the end of the text
    // when there is none.
    const qsizetype end = text.indexOf(QStringLiteral("\n}"), match.capturedEnd());
    const QString body = text.mid(match.capturedEnd(), end < 0 ? -1 : end - match.capturedEnd());
    // Built anew for each helper, as it holds the name of its number parameter. With `text(int
    // number, const char* english)`, a body containing `kPage, number, english` ties `text` to the
    // section of kPage.
    const QRegularExpression use(kSection + QStringLiteral(R"re(\s*,\s*)re") +
                                 QRegularExpression::escape(match.captured(2)) +
                                 QStringLiteral(R"re(\s*,)re"));
    if (const auto found = use.match(body); found.hasMatch()) {
      const QString section = sectionOf(found, 1, 2, local, global);
      if (!section.isEmpty()) helpers[match.captured(1)].insert(section);
      continue;
    }
    // A helper that hands its number on to a helper defined before it.
    const QRegularExpression handOn(QStringLiteral(R"re(\b(\w+)\s*\(\s*)re") +
                                    QRegularExpression::escape(match.captured(2)) +
                                    QStringLiteral(R"re(\s*,)re"));
    if (const auto found = handOn.match(body); found.hasMatch() && helpers.contains(found.captured(1)))
      helpers[match.captured(1)] = helpers[found.captured(1)];
  }
  return helpers;
}

void unite(Names& into, const Names& names) {
  // Sets are united, not replaced, so a name with different sections in two files ends up with
  // both and resolves to nothing outside them.
  for (auto it = names.begin(); it != names.end(); ++it) into[it.key()].unite(it.value());
}

QList<Source> sourcesIn(const QString& sourceRoot, const QStringList& folders,
                        const QStringList& skippedFiles) {
  static const QRegularExpression passedOver(QStringLiteral("/(tests|bench|fuzz|testing)/"));
  const QDir root(sourceRoot);
  QList<Source> sources;
  for (const QString& folder : folders) {
    QDirIterator files(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = root.relativeFilePath(files.next());
      // The slash put in front lets a top-level "tests/a.cpp" match as well. Only the path below
      // the root is tested, so a root that itself lies under a folder named "testing" is still
      // scanned.
      if (passedOver.match(QLatin1Char('/') + path).hasMatch() || skippedFiles.contains(path))
        continue;
      QFile file(root.filePath(path));
      if (!file.open(QIODevice::ReadOnly)) continue;
      sources.append({path, joinedLiterals(QString::fromUtf8(file.readAll()))});
    }
  }
  return sources;
}

}  // namespace

QList<TextReference> TextReferencesIn(const QString& sourceRoot, const QStringList& folders,
                                      const QStringList& skippedFiles) {
  const QList<Source> sources = sourcesIn(sourceRoot, folders, skippedFiles);
  QList<Names> constants;
  Names allConstants;
  // Must finish before the helpers are gathered, as a helper may use a constant from a later
  // source. `constants` and `helpers` run parallel to `sources` and share its index.
  for (const Source& source : sources) {
    constants.append(sectionConstantsOf(source.text));
    unite(allConstants, constants.last());
  }
  QList<Names> helpers;
  Names allHelpers;
  for (qsizetype index = 0; index < sources.size(); ++index) {
    helpers.append(helpersOf(sources[index].text, constants[index], allConstants));
    unite(allHelpers, helpers.last());
  }

  // Matches `kPage, 7, "Copy"`: groups 1 and 2 hold the section, 3 the number, 4 the English. The
  // pattern below matches `text(7, "Copy")`, where the helper's name stands in for the section.
  const QRegularExpression triple(kSection + QStringLiteral(R"re(\s*,\s*(\d+)\s*,\s*)re") + kEnglish);
  const QRegularExpression call(QStringLiteral(R"re(\b(\w+)\s*\(\s*(\d+)\s*,\s*)re") + kEnglish);
  QList<TextReference> references;
  const auto add = [&](const QString& section, const QString& number, const QString& english,
                       const Source& source, qsizetype offset) {
    const int value = number.toInt();
    // Both patterns also match unrelated calls; their names resolve to no section and end here. A
    // number too large for an int converts to 0 and is dropped too.
    if (section.isEmpty() || value < 1 || value > kHighestTextNumber) return;
    references.append({section, value, unescaped(english),
                       source.path + QLatin1Char(':') + QString::number(lineOf(source.text, offset))});
  };
  for (qsizetype index = 0; index < sources.size(); ++index) {
    const Source& source = sources[index];
    for (const auto& match : triple.globalMatch(source.text))
      add(sectionOf(match, 1, 2, constants[index], allConstants), match.captured(3),
          match.captured(4), source, match.capturedStart());
    for (const auto& match : call.globalMatch(source.text))
      add(resolve(match.captured(1), helpers[index], allHelpers), match.captured(2),
          match.captured(3), source, match.capturedStart());
  }
  return references;
}

QStringList DifferencesFromLanguageFile(const QList<TextReference>& references,
                                        const QString& languageFile) {
  QStringList differences;
  for (const TextReference& reference : references) {
    // Keys have at least two digits: 7 is looked up as "07", 12 as "12".
    const QString key = QStringLiteral("%1").arg(reference.number, 2, 10, QLatin1Char('0'));
    const QString stored = ReadIniValue(reference.section, key, {}, languageFile);
    if (stored == reference.english) continue;
    // One arg() call fills all the places at once, so a "%1" inside an English text is printed and
    // not replaced.
    differences << QStringLiteral("[%1] %2=%3 (%4), the file has: %5")
                       .arg(reference.section, key, reference.english, reference.where,
                            stored.isEmpty() ? QStringLiteral("nothing") : stored);
  }
  return differences;
}

}  // namespace framework::testing
