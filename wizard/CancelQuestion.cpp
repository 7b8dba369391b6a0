/*
 * The cancel question of the setup wizard and the ending it leads to: AskCancel asks through
 * ConfirmCancel and calls EndProgram only when the answer is Yes.
 */
#include "wizard/CancelQuestion.h"

namespace wizard {

bool ConfirmCancel(platform::Dialogs& dialogs) {
  constexpr std::string_view kQuestion =
      "Das Setup ist noch nicht vollständig.\r"
      "Wenn Sie jetzt beenden, wird das Programm nicht auf Ihrem Computer installiert.\r"
      "\r"
      "Sie können Setup zu einem späteren Zeitpunkt neu starten, um die Installation "
      "fortzusetzen.\r"
      "Soll Setup jetzt beendet werden?";
  // Any answer but Yes, closing the box included, counts as continuing setup.
  return dialogs.MessageBox("Setup beenden", kQuestion, platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question) == platform::MsgAnswer::Yes;
}

void EndProgram(core::Ending& ending, core::Ui& ui) {
  // ExitState is set before the start-up form closes, so it already holds -1 when closing that
  // form ends the program.
  ending.ExitState = -1;
  ui.Close(core::WindowId::Hauptprogramm);
}

bool AskCancel(platform::Dialogs& dialogs, core::Ending& ending, core::Ui& ui) {
  if (!ConfirmCancel(dialogs))
    return false;
  EndProgram(ending, ui);
  return true;
}

}  // namespace wizard
