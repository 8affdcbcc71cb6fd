#pragma once
// How a page opens the tag chooser: the chooser hands the tags of each OK to the page's sink at
// once, while it is still open, so a chooser that stays open for several rounds shows every round
// in the page's list as it is confirmed.
//
//   RunTagChooser(*this, this, true, [this](const std::vector<TagRecord>& tags) { append(tags); });

#include "TagRecord.h"

#include <functional>
#include <vector>

class CPropertyUIDialog;
class QWidget;

// Takes the tags of one OK; they are copies the sink may keep.
using ChosenTagsSink = std::function<void(const std::vector<TagRecord>&)>;
// Opens a chooser and hands each OK's tags to the sink before the next round.
using TagChooser = std::function<void(const ChosenTagsSink&)>;

// The general chooser over the page's model for its node, modal over parent; with stayOpen it
// takes several rows and stays open after OK. Nothing without a model.
void RunTagChooser(CPropertyUIDialog& page, QWidget* parent, bool stayOpen, const ChosenTagsSink& sink);
