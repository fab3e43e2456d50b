// The checks of a parsed description that need no file.
#include <string>

#include "package/package_format.h"
#include "package/package_writer.h"
#include "page/verdict.h"
#include "tools/kerbo_pack/answer_variants.h"
#include "tools/kerbo_pack/cp1252.h"
#include "tools/kerbo_pack/quiz_checks.h"

namespace {

// Encodes into a scratch block only to learn whether the pair fits; the encoded bytes are thrown
// away.
bool linkBlockFits(const std::string& link, const std::string& footer) {
    unsigned char block[kLinkBlockSize];
    return encodeLinkBlock(link.c_str(), footer.c_str(), block) != PackageTooLarge;
}

// Singular only for exactly 1: characters(1) is "1 character", characters(0) is "0 characters".
std::string characters(int n) { return std::to_string(n) + (n == 1 ? " character" : " characters"); }

void checkQuestionsAndFields(const QuizDescription& quiz, Diagnostics* out) {
    // Only when kind was given: without it finish already reports the missing kind, so this avoids
    // a second error for the same cause.
    if (quiz.questions.empty() && lineOfKey(quiz.keyLines, "kind") > 0)
        out->error(0, "the quiz has no question; add a '[question]' with an 'answer:' below the quiz keys");
    const int answersLine = lineOfKey(quiz.keyLines, "answers");
    // A text quiz with two answers per question can never be solved, so this is an error and not a
    // warning.
    if (quiz.quizKind == QuizKindText && quiz.answersPerQuestion == 2) {
        out->error(answersLine, "answers: 2 in a text quiz: the player shows one answer field per question, so "
                                "no second-answer can ever be typed; use 'answers: 1' or another kind");
    }
}

void checkLinkBlock(const QuizDescription& quiz, Diagnostics* out) {
    // Zero means the pair already fits; any other value is the number of characters to remove,
    // found by trial encoding.
    const int excess = linkBlockExcess(quiz.linkText, quiz.footerText);
    if (excess == 0) return;
    // Reported at whichever of link and footer came later; when neither was given both are 0 and
    // the error concerns the whole file.
    const int line = quiz.linkLine > quiz.footerLine ? quiz.linkLine : quiz.footerLine;
    out->error(line, "link and footer do not compress into the 70-byte link block; shorten them by " +
                         characters(excess) + " together (about 55 characters fit in all)");
}

// Keys whose values the player never shows.
void checkIgnoredKeys(const QuizDescription& quiz, Diagnostics* out) {
    const bool text = quiz.quizKind == QuizKindText;
    const bool picture = quiz.quizKind == QuizKindPicture;
    const bool clues = answerModeHasClues(quiz.answerMode);
    const bool solvedPictures = answerModeShowsSolvedPicture(quiz.answerMode);
    const std::string mode = answerModeName(quiz.answerMode);
    // Kinds above text are picture, audio and video; kUnknownQuizKind is -1, so an unknown kind
    // never gets these warnings.
    if (quiz.answersPerQuestion == 1 && quiz.quizKind > QuizKindText) {
        for (const char* key : {"first-answer-label", "second-answer-label"}) {
            const int line = lineOfKey(quiz.keyLines, key);
            if (line > 0)
                out->warning(line, std::string(key) + " is shown only with 'answers: 2'; the player ignores it here");
        }
    }
    // With no known kind the parser has already reported an error, and the kind-dependent warnings
    // below would be guesses.
    if (quiz.quizKind == kUnknownQuizKind) return;
    for (const QuestionDescription& q : quiz.questions) {
        const int promptLine = lineOfKey(q.keyLines, "prompt");
        if (promptLine > 0 && !text) {
            out->warning(promptLine, std::string("prompt is shown in text quizzes only; a ") +
                                         quizKindName(quiz.quizKind) + " quiz ignores it");
        }
        const int clueLine = lineOfKey(q.keyLines, "clue");
        if (clueLine > 0 && text) {
            out->warning(clueLine, "clue: a text quiz shows no clues; the player ignores it");
        } else if (clueLine > 0 && !clues) {
            out->warning(clueLine, "clue: answer mode " + mode +
                                       " shows no clues (clue, clue-and-picture and clues-at-end do); the player "
                                       "ignores it");
        } else if (!text && clues && q.clue.empty()) {
            out->warning(clueLine > 0 ? clueLine : q.line,
                         clueLine > 0 ? "clue is empty: the solved question shows an empty clue line"
                                      : "the question has no clue: once solved it shows an empty clue line; add "
                                        "'clue:'");
        }
        const int solvedLine = lineOfKey(q.keyLines, "solved-picture");
        // The solved-picture checks only apply to picture quizzes; other kinds already refuse that
        // key while parsing.
        if (!picture) continue;
        if (solvedLine > 0 && !solvedPictures) {
            out->warning(solvedLine, "solved-picture: answer mode " + mode +
                                         " shows no solved picture (solved-picture and clue-and-picture do); the "
                                         "player ignores it");
        } else if (solvedLine == 0 && solvedPictures) {
            out->warning(q.line, "the question has no solved-picture: answer mode " + mode +
                                     " shows an empty place once it is solved; add 'solved-picture:'");
        }
    }
}

}  // namespace

// Only the sum of the lengths is trial-encoded, so the result says how much to cut, not which of
// the two to cut.
int linkBlockExcess(const std::string& link, const std::string& footer) {
    if (linkBlockFits(link, footer)) return 0;
    // Characters come off the end of the footer first, then of the link.
    const int total = static_cast<int>(link.size() + footer.size());
    for (int cut = 1; cut <= total; ++cut) {
        // For a 3-character footer, cut 5 takes all 3 from the footer and 2 from the link.
        const int fromFooter = cut < static_cast<int>(footer.size()) ? cut : static_cast<int>(footer.size());
        const int fromLink = cut - fromFooter;
        if (linkBlockFits(link.substr(0, link.size() - fromLink), footer.substr(0, footer.size() - fromFooter)))
            return cut;
    }
    // Reached only when even two empty texts do not fit.
    return total;
}

// Runs after a successful read; the judging checks take the first answer of every question and,
// only with 'answers: 2', the second.
void checkQuizDescription(const QuizDescription& quiz, Diagnostics* diagnostics) {
    checkQuestionsAndFields(quiz, diagnostics);
    checkLinkBlock(quiz, diagnostics);
    checkIgnoredKeys(quiz, diagnostics);
    for (const QuestionDescription& q : quiz.questions) {
        checkAnswerJudging("answer", q.firstAnswer, lineOfKey(q.keyLines, "answer"), diagnostics);
        if (quiz.answersPerQuestion == 2)
            checkAnswerJudging("second-answer", q.secondAnswer, lineOfKey(q.keyLines, "second-answer"), diagnostics);
    }
}

namespace {

// «text» in UTF-8, for a message.
std::string quoted(const std::string& cp1252) { return "\xC2\xAB" + cp1252ToUtf8(cp1252.c_str()) + "\xC2\xBB"; }

// The verdict the player would show for typed against expected, converted to UTF-8 and wrapped in
// plain double quotes.
std::string verdictOf(const std::string& expected, const std::string& typed) {
    return "\"" + cp1252ToUtf8(computeVerdict(expected.c_str(), typed.c_str())) + "\"";
}

// Typographic characters that keyboards do not type by default, and what a
// player types instead.
struct Typographic {
    unsigned char byte;
    const char* typed;
};
const Typographic kTypographic[] = {
    {0x92, "'"}, {0x91, "'"}, {0x93, "\""}, {0x94, "\""}, {0xAB, "\""},
    {0xBB, "\""}, {0x96, "-"}, {0x97, "-"}, {0x85, "..."}, {0xA0, " "},
};

}  // namespace

void checkAnswerJudging(const std::string& key, const std::string& answer, int line, Diagnostics* out) {
    if (line == 0 || answer.empty()) return;
    const std::string what = key + " " + quoted(answer);
    // Only a-z are folded: another letter with a case is judged as typed.
    bool caseLetter = false;
    for (char c : answer) {
        const unsigned char b = static_cast<unsigned char>(c);
        const bool ascii = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
        // A character counts as having a case when its lower and upper forms differ; a-z and A-Z
        // are skipped because the player folds them.
        if (!ascii && cp1252Lower(std::string(1, c)) != cp1252Upper(std::string(1, c))) caseLetter = true;
    }
    if (caseLetter) {
        const std::string lower = cp1252Lower(answer), upper = cp1252Upper(answer);
        // The variant that misses: «athènes» for «Athènes» is still right.
        const bool lowerMisses = std::string(computeVerdict(answer.c_str(), lower.c_str())) != "BRAVO";
        const std::string typed = lowerMisses ? lower : upper;
        out->warning(line, what + " holds letters outside a-z that have another case, which the player does not "
                                  "fold: typed " + quoted(typed) + " it gets " + verdictOf(answer, typed) +
                                  ", not \"BRAVO\"");
    }
    std::string plain;
    std::string found;
    for (char c : answer) {
        const Typographic* t = nullptr;
        // Scans the whole table for each character; plain takes the replacement for a match and
        // the byte itself otherwise.
        for (const Typographic& candidate : kTypographic) {
            if (static_cast<unsigned char>(c) == candidate.byte) t = &candidate;
        }
        plain += t ? t->typed : std::string(1, c);
        // found lists each matched character once, however often it occurs in the answer.
        if (t && found.find(c) == std::string::npos) found += c;
    }
    if (!found.empty()) {
        out->warning(line, what + " holds " + quoted(found) +
                               ", which keyboards do not type by default: typed " + quoted(plain) + " it gets " +
                               verdictOf(answer, plain) + "; write the plain characters instead");
    }
    if (answer.find("  ") != std::string::npos) {
        std::string single = answer;
        // Removes one space of each pair until none is left, so "a    b" becomes "a b".
        for (size_t at; (at = single.find("  ")) != std::string::npos;) single.erase(at, 1);
        out->warning(line, what + " holds doubled spaces: typed with single spaces it gets " +
                               verdictOf(answer, single) + "; use single spaces");
    }
    // Sizes are in code page 1252, one byte per character, so this counts characters.
    if (answer.size() <= 3) {
        out->warning(line, what + " has " + characters(static_cast<int>(answer.size())) +
                               ": answers of 1 to 3 characters get no hints, any slip is \"FAUX\"");
    }
}
