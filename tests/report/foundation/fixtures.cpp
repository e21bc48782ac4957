/*
 * Defines the class information of the four test classes; the label and the shape also publish
 * UserName as a property.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

RL_DEFINE_CLASS(TppProbe) {}
RL_DEFINE_CLASS(TppLabel) {
    b.Property("UserName", &TppLabel::GetUserName, &TppLabel::SetUserName,
               TypeInfoTComponentName());
}
RL_DEFINE_CLASS(TppShape) {
    b.Property("UserName", &TppShape::GetUserName, &TppShape::SetUserName,
               TypeInfoTComponentName());
}
RL_DEFINE_CLASS(TTestDesigner) {}
