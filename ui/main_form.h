// The main form (TForm2): the menus, the fields that steer the picture and the Plot button.
#pragma once

#include <QMainWindow>
#include <map>

#include "appcore/viewer_requests.h"
#include "appcore/viewer_state.h"
#include "model/input_format.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace nmv {

class TForm2 : public QMainWindow {
  Q_OBJECT

 public:
  // FormCreate: reads vimo.par from `configDir` (a bad file is reported and the defaults stay).
  TForm2(ViewerState& state, ViewerRequests& services, const std::string& configDir,
         QWidget* parent = nullptr);

  // Shows the state's values in the controls (without running their change handlers).
  void SyncFromState();

  // Handlers named as the controls'.
  void Load1Click();
  void Button4Click();
  void Button5Click();
  void FormatClick(InputFormatId id);
  void AutomaticFormatClick();
  void SpinEdit1Change(int value);
  void Edit2Change();
  void Edit3Change();
  void Edit6Change(const QString& text);
  void cancelalign();

  // The closing shake can be left out (tests).
  void setShakeOnClose(bool on) { shakeOnClose_ = on; }
  QAction* formatAction(InputFormatId id) const;

 signals:
  // The main form has closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  void buildFields();
  QLineEdit* field(const char* name, const std::string& text);

  ViewerState& state_;
  ViewerRequests& services_;
  bool shakeOnClose_ = true;
  bool closing_ = false;

  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit6 = nullptr,
            *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
            *Edit11 = nullptr, *Edit12 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QRadioButton *RadioButton2 = nullptr, *RadioButton3 = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
  QLabel *Label2 = nullptr, *Label3 = nullptr;
  QPushButton *Button4 = nullptr, *Button5 = nullptr, *Button1 = nullptr;
  std::map<InputFormatId, QAction*> formatActions_;
  QAction* automaticFormat_ = nullptr;
};

}  // namespace nmv
