/*
 * Opens the tag selection dialog over the page's model and node form, passing each TagsSelected
 * signal straight to the sink; it does nothing without a model.
 */
#include "TagChooser.h"

#include "CPropertyUIDialog.h"
#include "CTagSelectDlg.h"
#include "IPageHost.h"

void RunTagChooser(CPropertyUIDialog& page, QWidget* parent, bool stayOpen, const ChosenTagsSink& sink)
{
    const CDataCenter* model = page.GetDataCenter();
    if (!model)
        return;
    // Without a host, the chooser gets a null log.
    ILogLineSink* log = page.GetHost() ? &page.GetHost()->LogLines() : nullptr;
    CTagSelectDlg chooser(*model, log, stayOpen, page.GetNodeInfo().formId, parent);
    QObject::connect(&chooser, &CTagChooserDlg::TagsSelected, &chooser, sink);
    chooser.DoModal();
}
