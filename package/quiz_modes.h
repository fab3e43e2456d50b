// Names for the numbers a quiz document holds in answerMode and in
// questionState (the quiz kinds are QuizKind, in quiz_document.h).
//
// The fields stay int: the loader stores the answer-mode byte as it is read,
// so a document may hold a value none of these names (6 to 255), and every
// comparison keeps its meaning for such a value (a mode above 1 has a clue
// label, for example).
#pragma once

// What a solved question reveals (answerMode), as the description names them.
enum AnswerMode {
    AnswerModeNone = 0,            // "none": nothing
    AnswerModeSolvedPicture = 1,   // "solved-picture": the solved-state picture replaces the picture
    AnswerModeClue = 2,            // "clue": the clue label appears
    AnswerModeClueAndPicture = 3,  // "clue-and-picture": both (the package holds two clue texts)
    AnswerModeCluesAtEnd = 4,      // "clues-at-end": every clue appears once every answer is right
    AnswerModeWordCount = 5,       // "word-count": the clue label shows the answer's word count from the start
};
enum { kAnswerModeCount = 6 };

// What "Cacher" has done to one question of the page (questionState[n]).
enum QuestionState {
    QuestionShown = 0,
    QuestionHidden = 1,    // picture and clue hidden in place
    QuestionClosedUp = 2,  // hidden, and its row of three closed up (held by the row's third question)
};
