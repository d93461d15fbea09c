#pragma once

#include "platform/ObjectTemplate.h"

namespace dr {

/// The menu's yes/no pop-up (scene data of the main menu and of the garage shops): a dimmed
/// backdrop that fills its parent and takes every touch, a box with the question (bold tags
/// drawn bold) and the buttons "PopUpYes" and "PopUpNo", and the hidden advertising panel of
/// the rewarded-video offer with its level and amount texts. Its root carries the `PopUp`.
TemplateRef MakePopUpTemplate();

}  // namespace dr
