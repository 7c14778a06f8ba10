// Explorer's verb on a selection of any size: the selection dropped on our
// drop target, served by Z8X33.exe as a COM local server, reaches the one
// window whole, each path once, without a command line in between.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <fstream>
#include <string>
#include <thread>

#include "dialog_fixture.h"
#include "drop_block.h"
#include "ui/win32/com_object.h"
#include "ui/win32/drop_target.h"
#include "ui/win32/drop_target_server.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/unique_handle.h"

#include "resource.h"
#include "support/wait_until.h"

namespace win32_testing {
namespace {

// A shell data object holding files (CF_HDROP) and nothing else.
class FileListData final : public ComObject<FileListData, IDataObject> {
public:
    explicit FileListData(std::vector<std::wstring> paths) : paths_(std::move(paths)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr) return E_INVALIDARG;
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        UniqueGlobal block = MakeDropBlock(paths_);
        if (!block) return E_OUTOFMEMORY;
        ++served_;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block.release();  // the caller's ReleaseStgMedium frees it
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (format == nullptr) return E_INVALIDARG;
        return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) != 0 ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out != nullptr) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    int Served() const { return served_; }

private:
    std::vector<std::wstring> paths_;
    std::atomic<int> served_{0};
};

// Text only: no files, as a drag of a selection of words brings.
class TextOnlyData final : public ComObject<TextOnlyData, IDataObject> {
public:
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// 10,000 names a shell passes as they are and a command line would mangle or
// split: spaces, quotes, $, backquotes, leading dashes, percent signs, Korean,
// a lone surrogate (Windows names need not be valid UTF-16), the -Embedding
// COM itself passes, and names past 260 characters.
std::vector<std::wstring> OddSelection() {
    static constexpr const wchar_t* kForms[] = {
        L"C:\\q\\a b %05d.txt",     L"C:\\q\\-%05d",          L"C:\\q\\--start %05d",
        L"C:\\q\\$HOME%05d $(x)",   L"C:\\q\\`%05d` back",    L"C:\\q\\'%05d' \"quoted\"",
        L"C:\\q\\보고서 %05d.docx", L"C:\\q\\odd\xD800 %05d", L"C:\\q\\%%PATH%% %05d ^&|<>",
        L"C:\\q\\-Embedding %05d",
    };
    std::vector<std::wstring> paths;
    for (std::size_t i = 0; i < 10'000; ++i) {
        wchar_t name[64];
        std::swprintf(name, 64, kForms[i % std::size(kForms)], static_cast<int>(i));
        paths.emplace_back(name);
        if (i % 1000 == 7) paths.back() += L"\\" + std::wstring(300, L'x');
    }
    return paths;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The object itself, in this process.
TEST(PathDropTarget, OffersACopyOfFilesAndHandsTheWholeListOnOnce) {
    std::vector<std::vector<std::wstring>> received;
    const ComPtr<IDropTarget> target = MakePathDropTarget(
        [&](std::vector<std::wstring>&& paths) { received.push_back(std::move(paths)); });
    const std::vector<std::wstring> paths = OddSelection();
    const ComPtr<FileListData> data = FileListData::Make(paths);

    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(target->DragEnter(data.get(), MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_TRUE(received.empty()) << "nothing is handed on before the drop";
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(data.get(), MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front(), paths) << "in the drop's order, each once";
}

TEST(PathDropTarget, RefusesWhatHoldsNoFiles) {
    int calls = 0;
    const ComPtr<IDropTarget> target = MakePathDropTarget([&](std::vector<std::wstring>&&) { ++calls; });
    const ComPtr<TextOnlyData> data = TextOnlyData::Make();
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(data.get(), MK_LBUTTON, {}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    effect = DROPEFFECT_COPY;
    EXPECT_TRUE(FAILED(target->Drop(data.get(), MK_LBUTTON, {}, &effect)));
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(calls, 0);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(nullptr, MK_LBUTTON, {}, &effect), E_INVALIDARG);
    EXPECT_EQ(calls, 0);
}

// The reference counts: the factory's object lives while anyone holds it,
// and QueryInterface gives the interfaces it has, and only those.
TEST(PathDropTarget, TheFactoryMakesTargetsThatCountTheirReferences) {
    const ComPtr<IClassFactory> factory = MakePathDropTargetFactory([](std::vector<std::wstring>&&) {});
    void* raw = nullptr;
    EXPECT_EQ(factory->CreateInstance(factory.get(), IID_IDropTarget, &raw), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDataObject, &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDropTarget, &raw), S_OK);
    const ComPtr<IDropTarget> target(static_cast<IDropTarget*>(raw));
    IUnknown* unknown = nullptr;
    ASSERT_EQ(target->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(target->AddRef(), 3u);  // ours, the IUnknown's, this one
    EXPECT_EQ(target->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);
}

TEST(DropTargetServer, OnlyTheEmbeddingSwitchAloneIsAStartByCom) {
    struct Case {
        const wchar_t* commandLine;
        bool byCom;
    };
    static constexpr Case kCases[] = {
        {L"\"C:\\Z8X33\\Z8X33.exe\" -Embedding", true},
        {L"Z8X33.exe /Embedding", true},
        {L"Z8X33.exe -embedding", true},
        {L"Z8X33.exe", false},
        {L"Z8X33.exe -- -Embedding", false},
        {L"Z8X33.exe -Embedding C:\\a.txt", false},
        {L"Z8X33.exe -Embeddings", false},
        {L"Z8X33.exe \"C:\\q\\-Embedding\"", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.commandLine).size() << " units: case " << (&c - kCases));
        EXPECT_EQ(IsComServerStart(c.commandLine), c.byCom);
        if (!c.byCom) {
            std::optional<ComApartment> apartment;
            EXPECT_FALSE(DropTargetStart(c.commandLine, apartment));
            EXPECT_FALSE(apartment.has_value()) << "only a start by COM enters an apartment";
        }
    }
    wchar_t text[64] = {};
    const CLSID id = DropTargetClassId();
    ASSERT_GT(::StringFromGUID2(id, text, 64), 0);
    EXPECT_EQ(std::wstring(text), DropTargetClassIdText());
    EXPECT_NE(id, GUID_NULL);
}

// Entries as the installer writes them for the user, naming the program
// built beside these tests; the key under Software\Classes goes whole when
// the test ends. Wine 8's HKEY_CLASSES_ROOT is HKLM\Software\Classes alone
// (Windows lays the user's entries over it), so neither its COM nor its
// ShellExecuteExW sees the user's: in the tests' own prefix each entry goes
// there too.
class ClassesEntries {
public:
    struct Value {
        std::wstring key;  // below `top`, or empty
        const wchar_t* name = nullptr;
        std::wstring data;
    };
    ClassesEntries(std::wstring top, const std::vector<Value>& values) : top_(L"Software\\Classes\\" + std::move(top)) {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            for (const Value& value : values) {
                const std::wstring key = value.key.empty() ? top_ : top_ + L"\\" + value.key;
                ok_ = ok_ &&
                      ::RegSetKeyValueW(root, key.c_str(), value.name, REG_SZ, value.data.c_str(),
                                        static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
            }
        }
    }
    ~ClassesEntries() {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) ::RegDeleteTreeW(root, top_.c_str());
    }
    ClassesEntries(const ClassesEntries&) = delete;
    ClassesEntries& operator=(const ClassesEntries&) = delete;
    bool Ok() const { return ok_; }

private:
    std::wstring top_;
    bool ok_ = true;
};

fs::path ProgramPath() {
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return (fs::path(self).parent_path() / L"..\\..\\src\\ui\\win32\\Z8X33.exe").lexically_normal();
}

std::wstring Quoted(const fs::path& path) { return L"\"" + path.native() + L"\""; }

// The class Z8X33.exe serves, started by COM.
ClassesEntries RegisterServer() {
    return ClassesEntries(L"CLSID\\" + DropTargetClassIdText(),
                          {{L"", nullptr, L"Z8X33"}, {L"LocalServer32", nullptr, Quoted(ProgramPath())}});
}

// A start of the program that handed its paths over may still be ending, and
// its handle keeps the one-window mutex alive: wait for it to go.
bool NoOtherStartRuns() {
    return testing_support::WaitUntil([] { return SingleInstance().IsFirst(); }, 30s);
}

// What the client side of a drop saw, as Explorer would see it.
struct ClientSide {
    HRESULT created = E_FAIL;
    HRESULT entered = E_FAIL;
    HRESULT dropped = E_FAIL;
    DWORD enterEffect = DROPEFFECT_NONE;
    DWORD dropEffect = DROPEFFECT_NONE;
    int served = 0;
};

// As Explorer invokes a DropTarget verb: the class activated out of process,
// then DragEnter and Drop with the selection's data object.
ClientSide DropThroughLocalServer(const std::vector<std::wstring>& paths) {
    ClientSide seen;
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(com)) return seen;
    {
        void* raw = nullptr;
        seen.created = ::CoCreateInstance(DropTargetClassId(), nullptr, CLSCTX_LOCAL_SERVER, IID_IDropTarget, &raw);
        const ComPtr<IDropTarget> target(static_cast<IDropTarget*>(raw));
        if (target) {
            const ComPtr<FileListData> data = FileListData::Make(paths);
            DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
            seen.entered = target->DragEnter(data.get(), MK_RBUTTON, {}, &effect);
            seen.enterEffect = effect;
            effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
            seen.dropped = target->Drop(data.get(), MK_RBUTTON, {}, &effect);
            seen.dropEffect = effect;
            seen.served = data->Served();
        }
    }
    ::CoUninitialize();
    return seen;
}

using DropTargetVerb = DialogFixture;

// The window runs (this test's); Z8X33.exe, started by COM, hands the drop
// to it and ends. 10,000 odd names are some 600,000 characters, far past
// what one command line holds.
TEST_F(DropTargetVerb, ASelectionDroppedThroughTheLocalServerReachesTheOneWindowWhole) {
    const ClassesEntries server = RegisterServer();
    ASSERT_TRUE(server.Ok());
    ASSERT_TRUE(NoOtherStartRuns());
    const SingleInstance first;  // the user's own name, as the program takes it
    ASSERT_TRUE(first.IsFirst());
    ASSERT_NO_FATAL_FAILURE(OpenDialog([](CZ8X33Dlg& dlg) { dlg.ReceiveHandOvers(); }));
    g_listFiles.Journal().Unbind();  // 10,000 rows of the list control are the list's own matter

    const std::vector<std::wstring> paths = OddSelection();
    std::atomic<bool> done{false};
    ClientSide seen;
    std::thread explorer([&] {
        seen = DropThroughLocalServer(paths);
        done = true;
    });
    const bool ended = PumpUntil(
        hwnd_, [&] { return done.load(); }, 120s);
    explorer.join();
    ASSERT_TRUE(ended);
    ASSERT_EQ(seen.created, S_OK) << "COM could not start Z8X33.exe -Embedding";
    EXPECT_EQ(seen.entered, S_OK);
    EXPECT_EQ(seen.enterEffect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(seen.dropped, S_OK);
    EXPECT_EQ(seen.dropEffect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(seen.served, 1) << "the files are read once, at the drop";

    ASSERT_TRUE(PumpUntil(
        hwnd_, [&] { return g_listFiles.GetCount() >= static_cast<int>(paths.size()); }, 120s));
    PumpUntil(
        hwnd_, [] { return false; }, 300ms);  // nothing more comes
    EXPECT_EQ(Sorted(g_listFiles.Snapshot()), Sorted(paths));
}

bool IsProgram(DWORD pid) {
    const UniqueHandle<HANDLE, &::CloseHandle> process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    std::wstring image(32768, L'\0');
    DWORD size = static_cast<DWORD>(image.size());
    if (!process || !::QueryFullProcessImageNameW(process.get(), 0, image.data(), &size)) return false;
    image.resize(size);
    std::error_code ec;
    return fs::equivalent(image, ProgramPath(), ec);
}

// The window of a Z8X33.exe, not of a test program (another test may show
// its own dialog meanwhile).
HWND ProgramsWindow() {
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, L"#32770", L"Z8X33")) != nullptr) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        if (::GetDlgItem(window, IDC_FILE_LIST) != nullptr && IsProgram(pid)) return window;
    }
    return nullptr;
}

LRESULT RowsIn(HWND window) {
    DWORD_PTR rows = 0;
    if (::SendMessageTimeoutW(::GetDlgItem(window, IDC_FILE_LIST), LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &rows) ==
        0) {
        return -1;
    }
    return static_cast<LRESULT>(rows);
}

// No window runs: Z8X33.exe, started by COM, opens one with the drop queued,
// and it stays the one window, closing as its Close button closes it.
TEST(DropTargetVerbFirst, WithNoWindowOpenTheServedDropOpensOneWithItsPathsQueued) {
    const ClassesEntries server = RegisterServer();
    ASSERT_TRUE(server.Ok());
    ASSERT_TRUE(NoOtherStartRuns());
    std::vector<std::wstring> paths = OddSelection();
    paths.resize(500);
    ClientSide seen;
    std::thread explorer([&] { seen = DropThroughLocalServer(paths); });
    explorer.join();
    ASSERT_EQ(seen.created, S_OK) << "COM could not start Z8X33.exe -Embedding";
    EXPECT_EQ(seen.dropped, S_OK);
    EXPECT_EQ(seen.dropEffect, static_cast<DWORD>(DROPEFFECT_COPY));

    HWND window = nullptr;
    ASSERT_TRUE(testing_support::WaitUntil([&] { return (window = ProgramsWindow()) != nullptr; }, 30s));
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    const UniqueHandle<HANDLE, &::CloseHandle> process(
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    ASSERT_TRUE(process);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return RowsIn(window) == static_cast<LRESULT>(paths.size()); }, 60s))
        << RowsIn(window) << " rows";
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(process.get(), 30'000), WAIT_OBJECT_0);
    DWORD status = 1;
    ::GetExitCodeProcess(process.get(), &status);
    EXPECT_EQ(status, 0u);
}

// ShellExecuteExW with the verb on one file, as a program other than
// Explorer runs it: the verb's command, one start, the path after "--", into
// the one window. Wine's ShellExecuteExW finds the verbs of "*" only when
// asked for that class (SEE_MASK_CLASSNAME; for a .txt file it looks at the
// extension's class alone), never uses a DropTarget (without the command it
// fails), and its context menus run no registered verb on a selection
// (IContextMenu::InvokeCommand: "Unhandled string verb"), so a selection of
// many is tested at the drop target above.
TEST_F(DropTargetVerb, TheVerbRunOnOneFileQueuesItInTheOneWindow) {
    const ClassesEntries verb(L"*\\shell\\Z8X33", {{L"", L"MultiSelectModel", L"Player"},
                                                   {L"command", nullptr, Quoted(ProgramPath()) + L" -- \"%1\""},
                                                   {L"DropTarget", L"CLSID", DropTargetClassIdText()}});
    ASSERT_TRUE(verb.Ok());
    const ClassesEntries server = RegisterServer();
    ASSERT_TRUE(NoOtherStartRuns());
    const SingleInstance first;
    ASSERT_TRUE(first.IsFirst());
    ASSERT_NO_FATAL_FAILURE(OpenDialog([](CZ8X33Dlg& dlg) { dlg.ReceiveHandOvers(); }));
    static constexpr const wchar_t* kNames[] = {L"보고서 a b.txt", L"-two $x `q` 'y'.txt"};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        const fs::path file = box_ / kNames[i];
        std::ofstream(file) << "x";
        SCOPED_TRACE(testing::Message() << "file " << i);
        std::atomic<bool> done{false};
        BOOL ran = FALSE;
        std::thread shell([&] {
            SHELLEXECUTEINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_CLASSNAME;
            info.lpClass = L"*";
            info.lpVerb = L"Z8X33";
            info.lpFile = file.c_str();
            info.nShow = SW_SHOWNORMAL;
            ran = ::ShellExecuteExW(&info);
            done = true;
        });
        const bool ended = PumpUntil(
            hwnd_, [&] { return done.load(); }, 60s);
        shell.join();
        ASSERT_TRUE(ended);
        ASSERT_TRUE(ran);
        ASSERT_TRUE(PumpUntil(hwnd_, [&] {
            const auto queued = g_listFiles.Snapshot();
            return std::count(queued.begin(), queued.end(), file.native()) == 1;
        }));
    }
    PumpUntil(
        hwnd_, [] { return false; }, 300ms);
    EXPECT_EQ(g_listFiles.GetCount(), static_cast<int>(std::size(kNames)));
}

}  // namespace
}  // namespace win32_testing
