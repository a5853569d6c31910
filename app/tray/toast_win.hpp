// Our own declarations of the few Windows Runtime interfaces that show a toast, and of nothing
// else. The Windows SDK's Windows.UI.Notifications and Windows.Data.Xml.Dom headers are not
// part of Debian's mingw-w64, so the interfaces are declared here from public facts: the
// interface ids, the order of the methods and their parameter types as the Windows SDK's
// metadata (Windows.winmd) and Microsoft's Windows Runtime reference give them. The delegate's
// id is the one Windows derives from TypedEventHandler<ToastNotification, Object>.
//
// A Windows Runtime interface is a COM table of functions: IInspectable's six, then its own in
// the order of the metadata. Every method up to the last one we call is declared, in that
// order, with its exact parameters, used or not; methods after it are left out. Types we only
// pass along are declared but not defined. All of it is in Windows 10's first release.
#pragma once

#include <windows.h>

#include <eventtoken.h>
#include <hstring.h>
#include <inspectable.h>

namespace quendrel {

// The runtime classes, by the names the activation functions take.
inline constexpr wchar_t toastVerwalterKlasse[] =
    L"Windows.UI.Notifications.ToastNotificationManager";
inline constexpr wchar_t toastKlasse[] = L"Windows.UI.Notifications.ToastNotification";
inline constexpr wchar_t xmlDokumentKlasse[] = L"Windows.Data.Xml.Dom.XmlDocument";

// Passed along only.
struct IToastNotification;
struct IReferenceDateTime;      // IReference<DateTime>
struct IToastDismissedHandler;  // TypedEventHandler<ToastNotification, ToastDismissedEventArgs>

// Windows.Data.Xml.Dom.XmlDocument's default interface; asked for and handed on, never called.
struct IXmlDocument : IInspectable {
    static constexpr IID iid{
        0xf7f3a506, 0x1e87, 0x42d6, {0xbc, 0xfb, 0xb8, 0xc8, 0x09, 0xfa, 0x54, 0x94}};
};

struct IXmlDocumentIO : IInspectable {
    static constexpr IID iid{
        0x6cd0e74e, 0xee65, 0x4489, {0x9e, 0xbf, 0xca, 0x43, 0xe8, 0x7b, 0xa6, 0x37}};
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};

// TypedEventHandler<ToastNotification, Object>: the Activated event's delegate (implemented by
// us). A delegate derives from IUnknown, not IInspectable.
struct IToastAktiviertHandler : IUnknown {
    static constexpr IID iid{
        0xab54de2d, 0x97d9, 0x5528, {0xb6, 0xad, 0x10, 0x5a, 0xfe, 0x15, 0x65, 0x30}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(IToastNotification* sender, IInspectable* args) = 0;
};

struct IToastNotification : IInspectable {
    static constexpr IID iid{
        0x997e2675, 0x059e, 0x4e60, {0x8b, 0x06, 0x17, 0x60, 0x91, 0x7c, 0x8b, 0x80}};
    virtual HRESULT STDMETHODCALLTYPE get_Content(IXmlDocument** inhalt) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ExpirationTime(IReferenceDateTime* zeit) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpirationTime(IReferenceDateTime** zeit) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Dismissed(IToastDismissedHandler* handler,
                                                    EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Dismissed(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Activated(IToastAktiviertHandler* handler,
                                                    EventRegistrationToken* marke) = 0;
};

// The activation factory of Windows.UI.Notifications.ToastNotification.
struct IToastNotificationFactory : IInspectable {
    static constexpr IID iid{
        0x04124b20, 0x82c6, 0x4229, {0xb1, 0x09, 0xfd, 0x9e, 0xd4, 0x66, 0x2b, 0x53}};
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* inhalt,
                                                              IToastNotification** toast) = 0;
};

struct IToastNotifier : IInspectable {
    static constexpr IID iid{
        0x75927b93, 0x03f3, 0x41ec, {0x91, 0xd3, 0x6e, 0x5b, 0xac, 0x1b, 0x38, 0xe7}};
    virtual HRESULT STDMETHODCALLTYPE Show(IToastNotification* toast) = 0;
};

// The statics of Windows.UI.Notifications.ToastNotificationManager.
struct IToastNotificationManagerStatics : IInspectable {
    static constexpr IID iid{
        0x50ac103f, 0xd235, 0x4598, {0xbb, 0xef, 0x98, 0xfe, 0x4d, 0x1a, 0x3a, 0xd4}};
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier** melder) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING anwendung,
                                                                IToastNotifier** melder) = 0;
};

}  // namespace quendrel
