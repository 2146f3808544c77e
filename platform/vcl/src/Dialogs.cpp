#include <vcl/Dialogs.h>

namespace {
IDialogDisplay* DialogDisplay = nullptr;
}

void SetDialogDisplay(IDialogDisplay* Display) {
    DialogDisplay = Display;
}
IDialogDisplay* GetDialogDisplay() {
    return DialogDisplay;
}

TFontDialog::TFontDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
    return DialogDisplay != nullptr && DialogDisplay->ExecuteFont(*this);
}

bool TColorDialog::Execute() {
    return DialogDisplay != nullptr && DialogDisplay->ExecuteColor(*this);
}

bool TOpenDialog::Execute() {
    return DialogDisplay != nullptr && DialogDisplay->ExecuteFile(*this);
}

std::vector<TOpenDialog::FilterPair> TOpenDialog::ParseFilter(const String& Filter) {
    std::vector<String> parts;
    String::size_type start = 0;
    while (start <= Filter.size()) {
        const auto bar = Filter.find('|', start);
        const auto end = bar == String::npos ? Filter.size() : bar;
        parts.push_back(Filter.substr(start, end - start));
        if (bar == String::npos)
            break;
        start = bar + 1;
    }
    std::vector<FilterPair> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.push_back({parts[i], parts[i + 1]});
    return pairs;
}
