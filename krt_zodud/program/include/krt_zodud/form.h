// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor window: map size and item counts on the right, the grid of cell buttons
// in the middle (a click turns a cell into a hole and back), save and open on top.
#include <QFont>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "krt_zodud/cell_grid.h"
#include "map/map.h"

class QCheckBox;
class QCoreApplication;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class QApplication;

namespace krt_zodud {

// The file dialogs and message boxes of the window, replaceable so that tests never
// block in a modal loop.
class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;
  // The chosen file, or an empty text when the dialog was cancelled.
  virtual QString AskSaveFile(QWidget* parent, const QString& startFolder) = 0;
  virtual QString AskOpenFile(QWidget* parent, const QString& startFolder) = 0;
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // True when the answer is yes.
  virtual bool AskYesNo(QWidget* /*parent*/, const QString& /*question*/) { return false; }
};

// The window's face: narrow, 11 pixels, with Cyrillic glyphs.
QFont EditorFont();

// Qt's own texts in Russian, like the rest of the editor: the standard buttons and
// dialogs, and the file types the file dialogs list.
void SpeakRussian(QCoreApplication& app);

// Chooses the editor's language from the desktop's locale, its catalogues found from
// `dataDir` (the working folder when empty): a translation brings Qt's texts in the same
// language, the editor's own texts Qt's in Russian. Returns the language, "" for the
// editor's own texts. Windows made afterwards speak it.
std::string SpeakDesktopLanguage(QCoreApplication& app, const std::string& dataDir = {});

// The application as the editor sets it up: the desktop's language, its name (the caption of the
// message boxes) and its face. The program and its tests start from this.
void SetUpApplication(QApplication& app);

// The real dialogs: no filter, no default extension, an OK box for messages.
std::unique_ptr<EditorDialogs> MakeQtDialogs();

// Sides the editor accepts: larger maps cannot be played in full by the game, whose
// pointer addresses cells with 8-bit coordinates.
inline constexpr int kMaxEditorSide = 256;
inline constexpr int kCellPitch = 20;  // a cell button is 20 x 20, laid out from (10, 10)

// The editor's window. It and its handlers and components keep their form names; each
// is said below.
class TForm1 : public QWidget {
 public:
  // `dialogs` defaults to the real ones; `programFolder` to the executable's folder.
  explicit TForm1(std::unique_ptr<EditorDialogs> dialogs = nullptr,
                  QString programFolder = QString(), QWidget* parent = nullptr);
  ~TForm1() override;

  // Signed decimal number; anything else shows "<text> не явялется числом! " and
  // counts as its leading digits (0 without any).
  int ParseNumber(const QString& text);

  void Button1Click();  // "Задать": fields -> map
  void Button2Click();  // "Отмена": map -> fields, grid rebuilt
  // A cell button: the cell becomes a hole, or a hole a cell again.
  void ButtClick(int x, int y);
  void SpeedButton1Click();  // "Сохранить карту": asks for a file and writes the map
  void SpeedButton2Click();  // "Открыть карту": asks for a file and shows the map it holds

  // The window's components, named as the form declares them.
  QGroupBox* GroupBox1 = nullptr;       // the top strip with the two file buttons
  QGroupBox* GroupBox2 = nullptr;       // the grid
  QGroupBox* GroupBox3 = nullptr;       // "Опции": the right strip of fields
  QGroupBox* GroupBox4 = nullptr;       // "Условтя победы": the four win conditions
  QToolButton* SpeedButton1 = nullptr;  // save
  QToolButton* SpeedButton2 = nullptr;  // open
  // The captions of the fields: Label1 "Ширина", Label2 "Высота", Label3 "Бомбы", Label4
  // "Сокровища", Label5 "Красные колбы", Label6 "Синии колбы", Label7 "Красные плюсы",
  // Label8 "Зеленые плюсы", Label10 "Синии плюсы"; Label9 is an empty caption under it.
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  // The fields: Edit1 width, Edit2 height, Edit3..Edit9 the counts of the seven item
  // kinds in the order of their captions.
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QLineEdit* Edit6 = nullptr;
  QLineEdit* Edit7 = nullptr;
  QLineEdit* Edit8 = nullptr;
  QLineEdit* Edit9 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "Открыть все поле"
  QCheckBox* CheckBox2 = nullptr;  // "Собрать все сокровища"
  QCheckBox* CheckBox3 = nullptr;  // "Убить всех врагов"
  QCheckBox* CheckBox4 = nullptr;  // "Убить всех драконов"
  QPushButton* Button1 = nullptr;  // "Задать"
  QPushButton* Button2 = nullptr;  // "Отмена"

  // The scrolled area inside GroupBox2 and the surface that draws the cell buttons, a
  // view of EditorMap: a cell is reached, looked at and clicked through the grid.
  QScrollArea* GridScroll = nullptr;
  QWidget* GridSurface = nullptr;
  CellGrid* Grid = nullptr;  // the same widget

  map::TEditorMap EditorMap;  // starts as the 1 x 1 map the default fields describe
  map::TMapOptions MapOptions;

  QString SaveFolder;  // where the file dialogs start
  QString OpenFolder;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The form's creation: the strips aligned, the file dialogs' folders.
  void FormCreate(const QString& programFolder);
  void AlignGroups();
  // The grid laid out for the map's size and painted again.
  void LayOutGrid();
  std::array<QLineEdit*, 7> CountEdits() const;

  std::unique_ptr<EditorDialogs> dialogs_;
};

}  // namespace krt_zodud
