/*
 * Lays a control's presentation over the system's standard accessible object for its client area.
 * For the control itself, the name, role, state and default action come from the presentation;
 * every other query, and every query about a child, goes to the system object. objet_accessible
 * answers WM_GETOBJECT by wrapping a fresh system object and handing the wrapper to
 * LresultFromObject; the wrapper owns one reference to that object. annoncer_nouveau_nom raises
 * the events readers follow when the text changes, and marquer_region_vivante sets the live-region
 * property through IAccPropServices, which needs COM on the thread.
 */
#include "accessible.hpp"

#include "texte_large.hpp"

#include <oleacc.h>

namespace fenetre {

namespace {

// Only a VT_I4 holding CHILDID_SELF counts as the control itself; child ids and other variant
// types fall through to the system object.
bool soi(const VARIANT& enfant) {
    return enfant.vt == VT_I4 && enfant.lVal == CHILDID_SELF;
}

// The system's object for the control, with what the window's rules say laid over
// it; everything else is the system's answer.
class objet_presente final : public IAccessible {
public:
    // Takes over the caller's reference to `systeme` without an AddRef, and the destructor
    // releases it. The presentation is copied, so the callback stays valid after the caller's copy
    // is gone.
    objet_presente(IAccessible* systeme, const presentation_accessible& p)
        : systeme_(systeme), p_(p) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objet) override {
        // IUnknown and IDispatch resolve to the same pointer as IAccessible, which derives from
        // both. Other interfaces are refused here and are not passed on to the system object.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *objet = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *objet = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&references_); }
    // The object deletes itself when the count reaches zero, so nothing may touch it after the
    // last Release.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG reste = ::InterlockedDecrement(&references_);
        if (reste == 0) {
            delete this;
        }
        return reste;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        // Type information and late-bound calls describe the system object, not the overrides.
        return systeme_->GetTypeInfoCount(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
        return systeme_->GetTypeInfo(i, l, t);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* noms, UINT n, LCID l,
                                            DISPID* ids) override {
        return systeme_->GetIDsOfNames(iid, noms, n, l, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID l, WORD f, DISPPARAMS* p,
                                     VARIANT* r, EXCEPINFO* e, UINT* a) override {
        return systeme_->Invoke(id, iid, l, f, p, r, e, a);
    }

    // IAccessible: what the presentation changes
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT enfant, BSTR* nom) override {
        // An empty fixed name leaves the system's own name. The caller frees the BSTR; a failed
        // allocation is reported as E_OUTOFMEMORY.
        if (soi(enfant) && !p_.quoi.nom.empty()) {
            *nom = ::SysAllocString(large(p_.quoi.nom).c_str());
            return *nom != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        return systeme_->get_accName(enfant, nom);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT enfant, VARIANT* role) override {
        // Any role other than ordinaire overrides: lien gives ROLE_SYSTEM_LINK, and every other
        // role gives ROLE_SYSTEM_STATUSBAR.
        if (soi(enfant) && p_.quoi.role != role_accessible::ordinaire) {
            role->vt = VT_I4;
            role->lVal =
                p_.quoi.role == role_accessible::lien ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATUSBAR;
            return S_OK;
        }
        return systeme_->get_accRole(enfant, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT enfant, VARIANT* etat) override {
        // The system's bitmask comes first and is only adjusted when the call succeeded and
        // returned VT_I4. Example: FOCUSABLE|READONLY becomes LINKED|READONLY.
        const HRESULT r = systeme_->get_accState(enfant, etat);
        if (SUCCEEDED(r) && soi(enfant) && etat->vt == VT_I4 &&
            p_.quoi.role == role_accessible::lien) {
            // Reached by the reader's own navigation: it still takes no focus.
            etat->lVal = (etat->lVal | STATE_SYSTEM_LINKED) & ~STATE_SYSTEM_FOCUSABLE;
        }
        return r;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT enfant, BSTR* action) override {
        // A link always reports the fixed action_lien text, converted to UTF-16.
        if (soi(enfant) && p_.quoi.role == role_accessible::lien) {
            *action = ::SysAllocString(large(action_lien).c_str());
            return *action != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        return systeme_->get_accDefaultAction(enfant, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT enfant) override {
        // The presentation's callback replaces the system action only when one is set; with no
        // callback, the system's action still runs.
        if (soi(enfant) && p_.action_par_defaut) {
            p_.action_par_defaut();
            return S_OK;
        }
        return systeme_->accDoDefaultAction(enfant);
    }

    // IAccessible: the system's
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        // Tree, geometry, focus, selection, navigation and value all come unchanged from the
        // system object, so the children are never presented.
        return systeme_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override {
        return systeme_->get_accChildCount(n);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT enfant, IDispatch** d) override {
        return systeme_->get_accChild(enfant, d);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT enfant, BSTR* v) override {
        return systeme_->get_accValue(enfant, v);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT enfant, BSTR* d) override {
        return systeme_->get_accDescription(enfant, d);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT enfant, BSTR* a) override {
        return systeme_->get_accHelp(enfant, a);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT enfant, LONG* t) override {
        return systeme_->get_accHelpTopic(f, enfant, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT enfant, BSTR* r) override {
        return systeme_->get_accKeyboardShortcut(enfant, r);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* f) override {
        return systeme_->get_accFocus(f);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* s) override {
        return systeme_->get_accSelection(s);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG drapeaux, VARIANT enfant) override {
        return systeme_->accSelect(drapeaux, enfant);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* l, LONG* h,
                                          VARIANT enfant) override {
        return systeme_->accLocation(x, y, l, h, enfant);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG sens, VARIANT depart, VARIANT* arrivee) override {
        return systeme_->accNavigate(sens, depart, arrivee);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* enfant) override {
        return systeme_->accHitTest(x, y, enfant);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT enfant, BSTR nom) override {
        return systeme_->put_accName(enfant, nom);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT enfant, BSTR valeur) override {
        return systeme_->put_accValue(enfant, valeur);
    }

private:
    // Kept private so that only Release can destroy the object.
    ~objet_presente() { systeme_->Release(); }

    IAccessible* systeme_;
    presentation_accessible p_;
    // Starts at 1 for the creator's reference, which objet_accessible drops once LresultFromObject
    // holds its own.
    LONG references_ = 1;
};

} // namespace

LRESULT objet_accessible(HWND h, WPARAM w, LPARAM l, const presentation_accessible& p) {
    // Compared as LONG because the object id lives in the low 32 bits of lParam and OBJID_CLIENT
    // is negative.
    if (static_cast<LONG>(l) != static_cast<LONG>(OBJID_CLIENT)) {
        return 0;
    }
    IAccessible* systeme = nullptr;
    if (FAILED(::CreateStdAccessibleObject(h, OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&systeme)))) {
        return 0;
    }
    auto* objet = new objet_presente(systeme, p);
    // LresultFromObject takes its own reference for the client. The Release that follows leaves
    // that reference as the only one, and if marshalling failed it destroys the wrapper and,
    // through it, the system object.
    const LRESULT r = ::LresultFromObject(__uuidof(IAccessible), w, objet);
    objet->Release();
    return r;
}

// Both events concern the client object itself, the same object objet_accessible serves.
void annoncer_nouveau_nom(HWND h) {
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, h, OBJID_CLIENT, CHILDID_SELF);
    ::NotifyWinEvent(0x8019 /* EVENT_OBJECT_LIVEREGIONCHANGED */, h, OBJID_CLIENT, CHILDID_SELF);
}

void marquer_region_vivante(HWND h) {
    // UI Automation's LiveSetting, Polite; Wine keeps no such marks.
    // Spelt out: MinGW's import library gives thunks, not these GUIDs.
    static constexpr GUID live_setting{
        0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
    static constexpr GUID services_proprietes{
        0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
    static constexpr GUID interface_services{
        0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
    IAccPropServices* services = nullptr;
    // The service object is created for this call only. If creation fails, for example because COM
    // is not initialised, no mark is set.
    if (FAILED(::CoCreateInstance(services_proprietes, nullptr, CLSCTX_INPROC_SERVER,
                                  interface_services, reinterpret_cast<void**>(&services)))) {
        return;
    }
    VARIANT poli;
    poli.vt = VT_I4;
    poli.lVal = 1;
    // The property is attached to the window's client object, so it holds for the wrapper that
    // objet_accessible hands out.
    services->SetHwndProp(h, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, live_setting, poli);
    services->Release();
}

} // namespace fenetre
