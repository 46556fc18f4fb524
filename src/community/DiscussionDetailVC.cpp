#include "community/DiscussionDetailVC.h"

DiscussionDetailVC::DiscussionDetailVC(const QString& parent_post_id,
                                       const AskingFurtherInforModel& askingModel,
                                       const QString& bbsID, int pid)
    : parent_post_id_(parent_post_id), askingModel_(askingModel), bbsID_(bbsID), pid_(pid) {}
