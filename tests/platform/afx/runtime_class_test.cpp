/*
 * Exercises the framework's run-time class records: creating an object from its record, and asking
 * about ancestry. CCreatable declares dynamic creation and CNamedOnly derives from it with type
 * information alone, which separates the two abilities.
 */
#include "platform/afx/afxwin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CCreatable : public CWnd {
    DECLARE_DYNCREATE(CCreatable)
};
IMPLEMENT_DYNCREATE(CCreatable, CWnd)

class CNamedOnly : public CCreatable {
    DECLARE_DYNAMIC(CNamedOnly)
};
IMPLEMENT_DYNAMIC(CNamedOnly, CCreatable)

} // namespace

TEST(RuntimeClassTest, DynamicCreationMakesAnObjectOfTheNamedClass) {
    const CRuntimeClass* cls = RUNTIME_CLASS(CCreatable);
    EXPECT_STREQ(cls->m_lpszClassName, "CCreatable");
    std::unique_ptr<CObject> object(cls->CreateObject());
    ASSERT_NE(object, nullptr);
    // Compares addresses, so the object must report the very record it was made from.
    EXPECT_EQ(object->GetRuntimeClass(), cls);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CNamedOnly)));
}

TEST(RuntimeClassTest, ClassesWithoutDynamicCreationMakeNothing) {
    // The ability to create is not inherited: the base CCreatable can be made this way, but this
    // record yields null instead of a base object.
    EXPECT_EQ(RUNTIME_CLASS(CNamedOnly)->CreateObject(), nullptr);
    const CNamedOnly named;
    EXPECT_EQ(named.GetRuntimeClass(), RUNTIME_CLASS(CNamedOnly));
    EXPECT_TRUE(named.IsKindOf(RUNTIME_CLASS(CCreatable)));
    EXPECT_EQ(RUNTIME_CLASS(CView)->CreateObject(), nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(CFormView)->IsDerivedFrom(RUNTIME_CLASS(CView)));
}
