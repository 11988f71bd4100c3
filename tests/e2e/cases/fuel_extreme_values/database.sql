-- An aircraft whose numbers were edited outside the program, and one whose speed and burn end in an exact half.
INSERT INTO Aircraft VALUES('odd','Edited',1e-300,1e-300,1e300,'nan',-5,9e999,3e15,'',0,'2026-11-09 10:00:00','2026-11-09 10:00:00',1e-300);
INSERT INTO Aircraft VALUES('half','',120.5,8.25,53,45,1.25,0,8000,'',0,'2026-11-09 10:00:00','2026-11-09 10:00:00',700);
