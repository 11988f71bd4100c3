#pragma once
// Confirmation: yes/no questions before a command deletes or replaces stored
// data, and the consent to the terms of use, asked once and remembered in
// terms_accepted.txt.

#include <optional>
#include <string>

namespace Confirmation {

// Whether questions are being answered by a script; read by commands that run
// lines for the user. Nothing sets it yet.
inline bool ScriptMode = false;

// Asks the question; true for y or yes. assumeYes (the line holds --yes) answers yes without asking.
bool Ask(const std::string& prompt, bool assumeYes);
// True when the user agrees to the terms of use now or agreed before.
bool AskToAgree();
// Whether the consent file holds the agreement line (a folder of its name counts too).
bool TermsAccepted();
// Saves the consent file whole (temporary and rename); false when it could not be written.
bool SaveAcceptance();
// The path of terms_accepted.txt (its folder made when missing); none when there is no folder.
std::optional<std::string> AgreementFile();

}  // namespace Confirmation
