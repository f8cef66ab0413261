#pragma once

// The sample questions as data, free of any drawing. Every question carries the rule it is built
// on, so whether an option is right is decided by evaluating that rule, never by a stored index.
// One header per kind of question, the word list apart, the dispatch over the kinds, and the audit
// of the ways to answer without solving.

#include "questions/FigureQuestions.h"
#include "questions/Lexicon.h"
#include "questions/NumberQuestions.h"
#include "questions/OrderingQuestions.h"
#include "questions/Question.h"
#include "questions/ShortcutAudit.h"
#include "questions/WordQuestions.h"
