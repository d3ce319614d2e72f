// CTempHandleMap: per-thread wrapper objects over handles the framework does not own (a paint
// context handed to a handler, a stock brush). They live until the thread leaves its outermost
// window procedure, and are detached, never deleting their handles.
#pragma once

#include <memory>
#include <unordered_map>

template <class T, class H>
class CTempHandleMap {
public:
    CTempHandleMap() = default;
    CTempHandleMap(const CTempHandleMap&) = delete;
    CTempHandleMap& operator=(const CTempHandleMap&) = delete;
    ~CTempHandleMap() { DeleteTemp(); }

    // The wrapper of the handle, made on first use; null for a null handle.
    T* FromHandle(H handle) {
        if (handle == nullptr)
            return nullptr;
        std::unique_ptr<T>& wrapper = m_temporary[handle];
        if (!wrapper) {
            wrapper = std::make_unique<T>();
            wrapper->Attach(handle);
        }
        return wrapper.get();
    }

    void DeleteTemp() {
        for (auto& [handle, wrapper] : m_temporary)
            wrapper->Detach();
        m_temporary.clear();
    }

private:
    std::unordered_map<H, std::unique_ptr<T>> m_temporary;
};
