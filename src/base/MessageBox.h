#pragma once

// What a message box shows and what the user answered. Every host interface
// that asks the user something (the document's, the database code's, ...)
// uses these, so one window can answer all of them.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };
