// COM's reference counting, written once for every Windows part that speaks COM: the owner of
// one reference, and the IUnknown of the objects we make and hand to the system (handlers,
// delegates). Windows only; any thread, as COM objects allow.
#pragma once

#include <unknwn.h>

#include <atomic>
#include <tuple>
#include <utility>

namespace quendrel {

// Holds one reference to a COM object.
template <class T>
class Com {
public:
    Com() = default;
    explicit Com(T* eigen) : zeiger_(eigen) {}  // takes over a reference
    Com(const Com& andere) : zeiger_(andere.zeiger_) {
        if (zeiger_) zeiger_->AddRef();
    }
    Com(Com&& andere) noexcept : zeiger_(std::exchange(andere.zeiger_, nullptr)) {}
    Com& operator=(Com andere) noexcept {
        std::swap(zeiger_, andere.zeiger_);
        return *this;
    }
    ~Com() {
        if (zeiger_) zeiger_->Release();
    }

    // A reference of our own to an object someone else holds.
    static Com geteilt(T* fremd) {
        if (fremd) fremd->AddRef();
        return Com(fremd);
    }

    // For an out parameter: the reference held so far is let go first.
    T** neu() {
        *this = Com();
        return &zeiger_;
    }
    void** neuRoh() { return reinterpret_cast<void**>(neu()); }
    // Hands the reference to the caller.
    T* gibAb() { return std::exchange(zeiger_, nullptr); }

    T* get() const { return zeiger_; }
    T* operator->() const { return zeiger_; }
    explicit operator bool() const { return zeiger_ != nullptr; }

    // The object's interface `U`, asked for by `U::iid`; empty when it has none.
    template <class U>
    Com<U> als() const {
        Com<U> anderes;
        if (zeiger_) zeiger_->QueryInterface(U::iid, anderes.neuRoh());
        return anderes;
    }

private:
    T* zeiger_ = nullptr;
};

// The id by which QueryInterface is asked for interface `I`. Our own declarations carry it as
// `I::iid`; a system interface gets a specialisation beside its use.
template <class I>
const IID& iidVon() {
    return I::iid;
}

// The IUnknown of an object that we make and the system holds: its references are counted, the
// last Release deletes it, and QueryInterface answers IUnknown and each of `Schnittstellen`.
// `Objekt` is the class that derives from it, and is made with `new`.
template <class Objekt, class... Schnittstellen>
class ComObjekt : public Schnittstellen... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objekt) override {
        if (!objekt) return E_POINTER;
        *objekt = nullptr;
        if (iid == IID_IUnknown) *objekt = static_cast<Erste*>(this);
        ((*objekt == nullptr && iid == iidVon<Schnittstellen>()
              ? static_cast<void>(*objekt = static_cast<Schnittstellen*>(this))
              : static_cast<void>(0)),
         ...);
        if (!*objekt) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++zaehler_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG rest = --zaehler_;
        if (rest == 0) delete static_cast<Objekt*>(this);
        return rest;
    }

protected:
    ComObjekt() = default;
    ~ComObjekt() = default;

private:
    using Erste = std::tuple_element_t<0, std::tuple<Schnittstellen...>>;
    std::atomic<ULONG> zaehler_{1};
};

}  // namespace quendrel
