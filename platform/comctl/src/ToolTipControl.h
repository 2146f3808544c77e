#pragma once
// The per-window state and message handlers of the "tooltips_class32" class. One ToolTipControl
// lives for each tool-tip window; the class's window procedure looks it up by handle.
//
// The control keeps a list of tools. Relayed mouse messages decide which tool the mouse rests
// on; a timer on the kernel's clock shows that tool's tip after the initial delay and hides it
// after the auto-pop delay. Tools are named by (owner window, id) rather than by pointer, because
// every notification may re-enter and add or delete tools.

#include <comctl/ToolTips.h>

#include <optional>
#include <vector>

class ToolTipControl {
public:
    explicit ToolTipControl(HWND hwnd);

    // The one dispatch of the window procedure: each message goes to its handler.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT OnAddTool(const TOOLINFOA* info);
    void OnDelTool(const TOOLINFOA* info);
    void OnNewToolRect(const TOOLINFOA* info);
    LRESULT OnGetToolInfo(TOOLINFOA* info) const;
    void OnSetToolInfo(const TOOLINFOA* info);
    LRESULT OnHitTest(TTHITTESTINFOA* hit) const;
    void OnGetText(WPARAM size, TOOLINFOA* info);
    void OnUpdateTipText(const TOOLINFOA* info);
    LRESULT OnEnumTools(WPARAM index, TOOLINFOA* info) const;
    LRESULT OnGetCurrentTool(TOOLINFOA* info) const;
    void OnRelayEvent(const MSG* msg);
    void OnActivate(bool active);
    void OnSetDelayTime(WPARAM kind, LPARAM time);
    LRESULT OnGetDelayTime(WPARAM kind) const;
    void OnTrackActivate(bool activate, const TOOLINFOA* info);
    void OnTrackPosition(LPARAM position);
    void OnPop();
    void OnPopup();
    void OnUpdate();
    void OnTimer(UINT_PTR id);
    void OnTipMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnDestroy();

private:
    struct ToolKey {
        HWND Owner = nullptr;
        UINT_PTR Id = 0;
        friend bool operator==(const ToolKey&, const ToolKey&) = default;
    };
    struct Tool {
        ToolKey Key;
        UINT Flags = 0;
        RECT Rect;
        HINSTANCE Instance = nullptr;
        bool Callback = false;
        AnsiString Text;
        LPARAM Param = 0;
        bool WideNotifications = false; // the owner asked for TTN_GETDISPINFOW
        // The window whose mouse messages count for this tool.
        HWND Window() const;
    };
    enum class Placement { NearCursor, Tracking };

    static std::optional<ToolKey> KeyOf(const TOOLINFOA* info);
    Tool* Find(const ToolKey& key);
    const Tool* Find(const ToolKey& key) const;
    // The tool under a point of a window's client area; tracking tools never count.
    std::optional<ToolKey> ToolAt(HWND window, POINT client) const;
    void FillInfo(const Tool& tool, TOOLINFOA* info) const;
    void StoreText(Tool& tool, const char* text);
    void Subclass(const Tool& tool) const;
    void Unsubclass(const Tool& tool) const;

    void MouseMoved(HWND window, POINT client);
    void ButtonPressed();
    // The mouse has left the tools: the tip hides and waits for the next tool.
    void Leave();
    void CheckLeft();
    // Asks the owner for a callback text; the tool may be gone when this returns.
    AnsiString QueryText(const ToolKey& key);
    LRESULT SendNotify(const ToolKey& key, UINT code);
    void Show(const ToolKey& key, Placement placement);
    void Pop();
    SIZE TipSize(const AnsiString& text) const;
    POINT TipPosition(const Tool& tool, Placement placement, SIZE size) const;
    HFONT Font() const;
    UINT TextFormat() const;
    COLORREF BkColor() const;
    COLORREF TextColor() const;
    void StartTimer(UINT_PTR id, UINT ms);

    HWND FHwnd;
    std::vector<Tool> FTools;
    bool FActive = true;
    UINT FInitialDelay;
    UINT FAutoPopDelay;
    UINT FReshowDelay;
    int FMaxTipWidth = -1;
    RECT FMargin;
    COLORREF FBkColor = CLR_DEFAULT;
    COLORREF FTextColor = CLR_DEFAULT;
    HFONT FFont = nullptr;           // nullptr: the system's info font
    std::optional<ToolKey> FCurrent; // the tool the mouse rests on
    std::optional<ToolKey> FShownTool;
    AnsiString FShownText;
    POINT FLastPoint;         // the last relayed position, in the current tool window's client area
    POINT FLastCursor;        // the cursor at the last relayed message, in screen coordinates
    bool FSuppressed = false; // a click or the auto-pop delay hid the tip until the mouse leaves
    bool FMovedWhileShown = false; // the mouse moved on the tool while its tip showed
    std::optional<ToolKey> FTrackTool;
    POINT FTrackPosition;
    bool FDestroyed = false;
};
