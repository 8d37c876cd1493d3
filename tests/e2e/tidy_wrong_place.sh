game --script "$(script tidy_wrong_place.script)"
