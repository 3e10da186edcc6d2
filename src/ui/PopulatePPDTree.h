#pragma once

// Fills a shortcut tree from a model and the printer's saved list: the work of
// UI_Panel::PopulatePPDTreeStructure, apart from the panel so that it runs
// without a window.
//
//  1. The shortcuts: the model's shortcut choices that PDEData::IsValidBasicPanelControl
//     accepts, then the printer's saved list in their place when it has one
//     (PDEData::GetPPDShortcuts).
//  2. The groups: every group the display options show, in order, but the
//     installable options and the scroll-pane group, each with the boolean and
//     choice controls (shown, in order, accepted, with that group as parent).
//  3. Groups without controls are dropped (before the tree's limit on groups
//     applies), then every shortcut gets the id of the item showing its control.
//  4. Shortcuts that no item shows (a control in no listed group, or of another
//     kind) get an item in a last group named otherGroupName, so the customize
//     dialog lists them and OK keeps them.
// Walks use the collections' ranges and lookups, so no cursor of the model moves.

#include "platform/foundation/String.h"

class KZOPPD;
class PDEData;
class PPDTree;

void PopulatePPDTree(PPDTree& tree, KZOPPD& model, PDEData& jobData,
                     const platform::StringRef& otherGroupName);
