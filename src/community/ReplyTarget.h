#pragma once

#include <QString>

// The post being answered and its place on the page, as a map of texts: the object of the
// notifications "NormalCommentReply" and "AskingFurtherInforReply" and what a reply row hands its
// delegate.
namespace ReplyTarget {

inline const QString ParentId = QStringLiteral("parent_id");
inline const QString ToPid = QStringLiteral("to_pid");
inline const QString BbsID = QStringLiteral("bbsID");
inline const QString PositionInTable = QStringLiteral("PostionInTablView");
inline const QString PositionInComments = QStringLiteral("PostionInCommentsArry");
inline const QString ToName = QStringLiteral("ToName");
inline const QString IsFirstClass = QStringLiteral("IsFirstClass");

inline const QString NormalCommentReply = QStringLiteral("NormalCommentReply");
inline const QString AskingFurtherInforReply = QStringLiteral("AskingFurtherInforReply");

} // namespace ReplyTarget
