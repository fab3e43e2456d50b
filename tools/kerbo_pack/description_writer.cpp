/*
 * Turns a loaded quiz document into the text of a quiz description: quiz-wide keys first, then the
 * reward codes, then one [question] block per question in the document's linked list, with that
 * question's media paths. A Writer gathers every line into one string. Each text value goes
 * through a check that reports, through the Diagnostics object, anything the description's reader
 * would not give back unchanged, and the value is written anyway. writeQuizDescription calls the
 * steps in one fixed order, so the order of keys in the output is the order of the calls.
 */
#include "tools/kerbo_pack/description_writer.h"

#include <cstring>

#include "package/package_format.h"
#include "tools/kerbo_pack/cp1252.h"
#include "tools/kerbo_pack/quiz_description.h"

namespace {

// Only non-text quizzes compare their answers' strlen with this. A longer answer is still written
// in full, with a warning.
enum { kShortFieldLength = 128 };  // the answer fields of picture, audio and video quizzes

class Writer {
public:
    Writer(Diagnostics* warnings) : warnings_(warnings) {}

    // One "key: value" line of a code page 1252 text; what the reader would
    // not give back as it is gets a warning naming where it is.
    void text(const std::string& where, const char* key, const char* value) {
        const size_t length = std::strlen(value);
        std::string problem;
        // The loop stops after the first byte that sets a problem, so each value gets at most one
        // warning, however many bad bytes it holds.
        for (size_t i = 0; i < length && problem.empty(); ++i) {
            unsigned char c = static_cast<unsigned char>(value[i]);
            if (c < 0x20 || c == 0x7F) problem = "holds a control character, which the description cannot hold";
            if (cp1252ToCodePoint(c) == kCp1252Undefined)
                problem = "holds a byte that code page 1252 leaves undefined, written as U+FFFD";
        }
        // Leading or trailing blanks are checked only when no byte problem was found, so a value
        // with both reports the byte problem.
        if (problem.empty() && length > 0 && (value[0] == ' ' || value[0] == '\t' || value[length - 1] == ' ' ||
                                              value[length - 1] == '\t'))
            problem = "begins or ends with a space, which the description drops";
        if (!problem.empty()) warn(where + std::string(key) + " " + problem + "; fix it before building");
        std::string utf8 = cp1252ToUtf8(value);
        // Any byte below 0x20 in the UTF-8 text becomes a space, so a control character cannot
        // split the value onto a second line. UTF-8 multi-byte sequences use only bytes of 0x80
        // and up, so they are left untouched.
        for (char& c : utf8) {
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';  // one line per key
        }
        out_ += std::string(key) + ": " + utf8 + "\n";
    }

    // An empty value writes no line at all, so an optional key is left out rather than written as
    // "key: ".
    void textIfAny(const std::string& where, const char* key, const char* value) {
        if (value[0]) text(where, key, value);
    }

    void line(const std::string& content) { out_ += content + "\n"; }
    void warn(const std::string& message) { warnings_->warning(0, message); }
    const std::string& result() const { return out_; }

private:
    Diagnostics* warnings_;
    std::string out_;
};

// Counts the linked list itself, whatever questionCount says; the two are compared below.
int listLength(const QuizDocument& d) {
    int n = 0;
    for (const QuestionNode* q = d.firstQuestion; q; q = q->next) ++n;
    return n;
}

}  // namespace

std::string writeQuizDescription(const QuizDocument& d, const std::vector<QuestionMediaFiles>& media,
                                 const std::vector<std::string>& comments, Diagnostics* warnings) {
    Writer w(warnings);
    for (const std::string& c : comments) w.line("# " + c);
    // The blank line after the comment block is written only when there are comments.
    if (!comments.empty()) w.line("");
    w.line(std::string("kind: ") + quizKindName(d.quizKind));
    w.textIfAny("", "title", d.title);
    w.textIfAny("", "author", d.author);
    w.textIfAny("", "explanation", d.explanation);
    w.line("answers: " + std::to_string(d.answersPerQuestion));
    w.textIfAny("", "first-answer-label", d.firstAnswerLabel);
    w.textIfAny("", "second-answer-label", d.secondAnswerLabel);
    // A mode in range is written by name. Any other value is written as its number and also warned
    // about.
    if (d.answerMode >= 0 && d.answerMode < kAnswerModeCount) {
        w.line(std::string("answer-mode: ") + answerModeName(d.answerMode));
    } else {
        w.line("answer-mode: " + std::to_string(d.answerMode));
        w.warn("answer-mode " + std::to_string(d.answerMode) + " is none of the six the description knows (0 to 5)");
    }
    w.line("background: " + std::to_string(d.backgroundColor.red) + " " + std::to_string(d.backgroundColor.green) +
           " " + std::to_string(d.backgroundColor.blue));
    w.textIfAny("", "link", d.linkText);
    w.textIfAny("", "footer", d.footerText);
    // Levels past the last code show nothing, as they do without a code line.
    int lastCode = 0;
    // Only the first questionCount codes are looked at, capped at kMaxQuestions. For example,
    // codes "A", "", "C", "" with questionCount 4 give lastCode 3, so three code lines are
    // written. The empty second one stays as "code: ", which keeps the third code at its level.
    for (int k = 0; k < d.questionCount && k < kMaxQuestions; ++k) {
        if (d.rewardCodes[k][0]) lastCode = k + 1;
    }
    for (int k = 0; k < lastCode; ++k) w.text("code " + std::to_string(k + 1) + ": ", "code", d.rewardCodes[k]);

    const int listed = listLength(d);
    // Only an announced count above the listed one warns. The blocks come from the list, so when
    // fewer questions are announced than listed, every listed question is written without a
    // warning.
    if (d.questionCount > listed) {
        w.warn("the package announces " + std::to_string(d.questionCount) + " questions but holds " +
               std::to_string(listed) + "; the description has " + std::to_string(listed));
    }
    const bool shortFields = d.quizKind != QuizKindText;
    int n = 0;
    for (const QuestionNode* q = d.firstQuestion; q; q = q->next, ++n) {
        const std::string where = "question " + std::to_string(n + 1) + ": ";
        w.line("");
        w.line("[question]");
        w.text(where, "answer", q->firstAnswer);
        // An empty answer is still written as "answer: " before the warning.
        if (!q->firstAnswer[0]) w.warn(where + "the answer is empty; the description needs one");
        // second-answer is written only for two-answer quizzes. The length check below still
        // measures secondAnswer in every non-text quiz.
        if (d.answersPerQuestion == 2) w.text(where, "second-answer", q->secondAnswer);
        if (shortFields && (std::strlen(q->firstAnswer) > kShortFieldLength ||
                            std::strlen(q->secondAnswer) > kShortFieldLength))
            w.warn(where + "an answer is longer than the 128 characters its field takes");
        w.textIfAny(where, "prompt", q->prompt);
        if (clueTextsPerQuestion(d.answerMode) > 0) w.textIfAny(where, "clue", q->clue);
        const QuestionMediaFiles none;
        // Media entries are matched by position in the list. A question beyond the end of media
        // falls back to a default-constructed QuestionMediaFiles.
        const QuestionMediaFiles& m = static_cast<size_t>(n) < media.size() ? media[n] : none;
        // Media paths are written as they are, without the text check or the code page 1252
        // conversion.
        if (!m.picture.empty()) w.line("picture: " + m.picture);
        if (!m.solvedPicture.empty()) w.line("solved-picture: " + m.solvedPicture);
        if (!m.clip.empty()) w.line("clip: " + m.clip);
    }
    return w.result();
}
