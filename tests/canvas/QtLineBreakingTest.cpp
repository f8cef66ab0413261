// The Linux pages were broken into lines by Qt before the layout broke them itself; an authored
// test drawn again must keep its lines, so the layout's breaks are checked against Qt's own.
#include <gtest/gtest.h>

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <string>
#include <vector>

#include "questions/QuestionSet.h"
#include "questions/painter/PageText.h"

namespace {

// Lays the text out with QTextLayout and returns its lines as UTF-8 strings without trailing
// spaces, the same form BreakLines gives, so the two results can be compared with plain equality.
TextLines QtLines(int pixels, int width, const std::string& text) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setHintingPreference(QFont::PreferFullHinting);
  const QString qtext = QString::fromStdString(text);
  QTextLayout layout(qtext, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  TextLines lines;
  // Lines must be created between beginLayout and endLayout, and each needs its width before the
  // next is created, because the width decides where the next one starts. An invalid line means
  // the text is used up.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Qt counts the spaces at a break as part of the line they follow, while BreakLines drops
    // them, so they are cut off here. Only the ordinary space goes; a no-break space at the end
    // stays.
    QString part = qtext.mid(line.textStart(), line.textLength());
    while (part.endsWith(QChar(' '))) part.chop(1);
    lines.push_back(part.toStdString());
  }
  layout.endLayout();
  return lines;
}

std::string Shown(const TextLines& lines) {
  std::string shown;
  for (const std::string& line : lines) shown += "[" + line + "]";
  return shown;
}

std::vector<std::string> Texts() {
  std::vector<std::string> texts = {
      "Сколько будет 3/4 от 120 км/ч, если поезд — скоростной, а путь (туда-обратно) долгий?",
      "Что-то пошло не так… Почему? Потому что кто-нибудь ошибся! А теперь — ещё раз.",
      "«Ёлка» и «ель» — одно и то же дерево; а «сосна»? Выберите верный ответ из четырёх.",
      "Из пунктов А и Б навстречу друг другу вышли два пешехода: 4,5 км/ч и 5 км/ч — через 2 часа",
      "Северо-западный ветер дул 12–15 м/с, температура от -5 до +3 градусов.",
  };
  for (const Question& question : SampleQuestions()) {
    texts.push_back(question.Prompt);
    for (const std::string& line : StemLines(question)) texts.push_back(line);
    for (int option = 1; option <= OptionCount; ++option) {
      texts.push_back(OptionText(question, option));
    }
  }
  return texts;
}

TEST(LineBreaking, BreaksWhereQtBreaksAtEverySizeAndWidthOfThePages) {
  int compared = 0;
  for (const std::string& raw : Texts()) {
    if (raw.empty()) continue;
    // Both sides are given this converted text, so a difference can only come from the breaking;
    // the failure message shows the raw text.
    const std::string text = WithNonBreakingSpaces(raw);
    for (const int pixels : {14, 17, 20, 24}) {
      for (int width = 60; width <= 318; width += 9) {
        const TextLines ours = BreakLines(PageFont{pixels}, width, text);
        const TextLines qt = QtLines(pixels, width, text);
        ASSERT_EQ(ours, qt) << pixels << " px, " << width << " wide: " << raw
                            << "\n  ours: " << Shown(ours) << "\n  Qt's: " << Shown(qt);
        ++compared;
      }
    }
  }
  // The widths run from 60 to 312 in steps of 9, which is 29 widths, and with four sizes that
  // makes 116 comparisons a text. The five fixed texts give 580, so passing 1000 takes at least
  // four non-empty texts from the sample questions.
  EXPECT_GT(compared, 1000);
}

}  // namespace
